#pragma once

#include "library/SimpleAlert.h"
#include "platform/core/BackgroundTasks.h"
#include "store/PlaylistTarget.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What the Songs, folder and transfer screens share around their song rows: the selection mode
// and its bar, the swipe actions, the two delete confirmations, the favourite alerts and the
// playlist sheet's target. Songs are named by their full path (songLink) from QML and found in the
// owner's current list.
class SongListActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")
    Q_PROPERTY(bool isSelecting READ isSelecting NOTIFY selectionChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY selectionChanged)
    Q_PROPERTY(QStringList selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool barVisible READ barVisible NOTIFY barVisibleChanged)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(bool hasDeleteTarget READ hasDeleteTarget NOTIFY deleteChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY deleteChanged)
    Q_PROPERTY(bool confirmBulkDelete READ confirmBulkDelete NOTIFY deleteChanged)
    Q_PROPERTY(QString bulkDeleteMessage READ bulkDeleteMessage NOTIFY deleteChanged)
    Q_PROPERTY(bool hasPlaylistTarget READ hasPlaylistTarget NOTIFY playlistTargetChanged)
    Q_PROPERTY(QVariant playlistTarget READ playlistTargetValue NOTIFY playlistTargetChanged)
public:
    using SongSource = std::function<QList<songInfoModel>()>;
    // Told on the main thread of the songs a delete removed from the disk.
    using SongsGone = std::function<void(const QList<songInfoModel>& gone)>;

    // `songs` gives the owner's full list (selections act on it). Deletions run on `runner`, and
    // `songsGone` hears of them once they are done.
    SongListActions(
        SongSource songs, SongsGone songsGone, QObject* parent, BackgroundRunner runner = userInitiatedRunner());
    // What follows the song's title in the favourite alerts, when a screen words them its own way.
    void setFavoriteMessages(const QString& added, const QString& alreadyAdded);

    Q_INVOKABLE void selectOrCancel();
    Q_INVOKABLE void endSelection();
    Q_INVOKABLE void toggle(const QString& songLink);
    Q_INVOKABLE bool isSelected(const QString& songTitle) const;
    [[nodiscard]] QList<songInfoModel> selectedSongs() const;

    Q_INVOKABLE void favoriteOne(const QString& songLink);
    Q_INVOKABLE void favoriteSelected();
    Q_INVOKABLE void askDelete(const QString& songLink);
    Q_INVOKABLE void answerDelete(bool yes);
    Q_INVOKABLE void askBulkDelete();
    Q_INVOKABLE void answerBulkDelete(bool yes);
    Q_INVOKABLE void addOneToPlaylist(const QString& songLink);
    Q_INVOKABLE void addSelectedToPlaylist();
    Q_INVOKABLE void addAllToPlaylist();
    void addToPlaylist(QList<songInfoModel> songs);
    Q_INVOKABLE void clearPlaylistTarget();
    Q_INVOKABLE void clearAlert();

    [[nodiscard]] bool isSelecting() const { return isSelecting_; }
    [[nodiscard]] int selectionCount() const { return static_cast<int>(selection_.size()); }
    [[nodiscard]] QStringList selection() const { return selection_.values(); }
    [[nodiscard]] bool barVisible() const { return isSelecting_ && !selection_.isEmpty(); }
    [[nodiscard]] bool hasAlert() const { return alert_.has_value(); }
    [[nodiscard]] QString alertTitle() const { return alert_ ? alert_->title : QString(); }
    [[nodiscard]] QString alertMessage() const { return alert_ ? alert_->message : QString(); }
    [[nodiscard]] bool hasDeleteTarget() const { return deleteTarget_.has_value(); }
    [[nodiscard]] QString deleteMessage() const;
    [[nodiscard]] bool confirmBulkDelete() const { return confirmBulkDelete_; }
    [[nodiscard]] QString bulkDeleteMessage() const;
    [[nodiscard]] bool hasPlaylistTarget() const { return playlistTarget_.has_value(); }
    [[nodiscard]] const std::optional<PlaylistTarget>& playlistTarget() const { return playlistTarget_; }
    // The target as QML hands it to the sheet; undefined while there is none.
    [[nodiscard]] QVariant playlistTargetValue() const;

signals:
    void selectionChanged();
    // Only when the bar's condition changes, which is when screens mirror it into the tab frame.
    void barVisibleChanged();
    void alertChanged();
    void deleteChanged();
    void playlistTargetChanged();

private:
    [[nodiscard]] std::optional<songInfoModel> songWithLink(const QString& songLink) const;
    void showAlert(const QString& title, const QString& message);
    void publishSelection();
    void deleteInBackground(QList<songInfoModel> songs);

    SongSource songs_;
    SongsGone songsGone_;
    BackgroundRunner runner_;
    QString favoriteAdded_ = QStringLiteral(" added to Favorite list.");
    QString favoriteAlreadyAdded_ = QStringLiteral(" already in Favorite list.");
    bool isSelecting_ = false;
    QSet<QString> selection_;
    bool publishedBarVisible_ = false;
    std::optional<SimpleAlert> alert_;
    std::optional<songInfoModel> deleteTarget_;
    bool confirmBulkDelete_ = false;
    std::optional<PlaylistTarget> playlistTarget_;
};
