/*
 * Declares the QML-facing model of the add-to-playlist sheet. songs_ and updatePlaylist_ decide
 * its mode, playlists_ and shownPlaylists_ hold the list, isCreating_ and newName_ hold the form,
 * and alert_ holds the message. title, saveButtonTitle, target and updatePlaylist all notify
 * through configurationChanged, which configure emits, so setting target or updatePlaylist
 * refreshes every title.
 */
#pragma once

#include "library/PlaylistListModel.h"
#include "library/SimpleAlert.h"
#include "store/PlaylistsModel.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The add-to-playlist sheet: adds songs to a playlist, creates one, or renames one, through its
// own short-lived database connections. It reports only through changed() and dismissRequested().
class AddToPlaylistSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isCreating READ isCreating WRITE setIsCreating NOTIFY isCreatingChanged)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY newNameChanged)
    Q_PROPERTY(QString title READ title NOTIFY configurationChanged)
    Q_PROPERTY(QString saveButtonTitle READ saveButtonTitle NOTIFY configurationChanged)
    Q_PROPERTY(QVariant target READ target WRITE setTarget NOTIFY configurationChanged)
    Q_PROPERTY(
        QVariant updatePlaylist READ updatePlaylistValue WRITE setUpdatePlaylistValue NOTIFY configurationChanged)
    Q_PROPERTY(int playlistCount READ playlistCount NOTIFY playlistsChanged)
    Q_PROPERTY(PlaylistListModel* shownPlaylists READ shownPlaylists CONSTANT)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
public:
    explicit AddToPlaylistSheetModel(QObject* parent = nullptr);

    // Replaces the songs and the playlist to rename together, and emits configurationChanged even
    // when neither changed.
    void configure(QList<songInfoModel> songs, std::optional<PlaylistsModel> updatePlaylist);
    // From QML: the songs of a PlaylistTarget value (none for anything else), and the playlist
    // to rename as a PlaylistsModel value (none for anything else).
    [[nodiscard]] QVariant target() const { return target_; }
    void setTarget(const QVariant& target);
    [[nodiscard]] QVariant updatePlaylistValue() const;
    void setUpdatePlaylistValue(const QVariant& playlist);

    // Meant for when the sheet opens: it picks the starting form and loads the playlists.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void loadPlaylists();
    // playlistIndex is an index into playlists().
    Q_INVOKABLE void addSongs(int playlistIndex);
    Q_INVOKABLE void savePlaylist();
    Q_INVOKABLE void createNewPlaylist();
    Q_INVOKABLE void cancelForm();
    Q_INVOKABLE void clearAlert();

    [[nodiscard]] const QList<PlaylistsModel>& playlists() const { return playlists_; }
    // Cast to int for the QML property.
    [[nodiscard]] int playlistCount() const { return static_cast<int>(playlists_.size()); }
    [[nodiscard]] PlaylistListModel* shownPlaylists() { return &shownPlaylists_; }
    [[nodiscard]] bool isCreating() const { return isCreating_; }
    // Also written from QML; an equal value emits nothing.
    void setIsCreating(bool creating);
    [[nodiscard]] QString newName() const { return newName_; }
    void setNewName(const QString& name);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString saveButtonTitle() const;
    [[nodiscard]] bool hasAlert() const { return alert_.has_value(); }
    [[nodiscard]] QString alertTitle() const { return alert_ ? alert_->title : QString(); }
    [[nodiscard]] QString alertMessage() const { return alert_ ? alert_->message : QString(); }

signals:
    void isCreatingChanged();
    void newNameChanged();
    void configurationChanged();
    void playlistsChanged();
    void alertChanged();
    // After a write that the opener may want to reflect.
    void changed();
    void dismissRequested();

private:
    void showAlert(const QString& message);
    // Songs were given and no playlist is being renamed; this decides whether saving or cancelling
    // the form returns to the list or closes the sheet.
    [[nodiscard]] bool addingSongs() const { return !updatePlaylist_ && !songs_.isEmpty(); }

    // Kept as given, so target reads back the same QVariant even when it held no PlaylistTarget.
    QVariant target_;
    QList<songInfoModel> songs_;
    std::optional<PlaylistsModel> updatePlaylist_;
    QList<PlaylistsModel> playlists_;
    bool isCreating_ = false;
    QString newName_;
    std::optional<SimpleAlert> alert_;
    // The rows shown, refilled from playlists_ by loadPlaylists.
    PlaylistListModel shownPlaylists_ { this };
};
