#pragma once

#include "library/PlaylistListModel.h"
#include "store/AppDatabase.h"
#include "store/PlaylistsModel.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Every playlist with its song count, sorted by name in plain text order. Its connection is
// made on first use and kept. It also holds the playlist whose delete awaits the screen's
// confirmation.
class PlaylistsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaylistListModel* shownPlaylists READ shownPlaylists CONSTANT)
    Q_PROPERTY(bool hasDeleteTarget READ hasDeleteTarget NOTIFY deleteTargetChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY deleteTargetChanged)
public:
    explicit PlaylistsViewModel(QObject* parent = nullptr);

    // The Playlists screen loads each time it appears: when the Playlists tab is selected and when
    // the screen is back on top of its navigation stack (so counts changed on a playlist's screen
    // show). A sheet closing is no appearance: the sheets reload through their change callback.
    Q_INVOKABLE void load();
    void deletePlaylist(const PlaylistsModel& playlist);

    // The row swipe's "Delete" asks first (a PlaylistsModel value from the rows); "Yes" deletes,
    // any other answer only forgets.
    Q_INVOKABLE void askDelete(const QVariant& playlist);
    Q_INVOKABLE void answerDelete(bool yes);
    [[nodiscard]] bool hasDeleteTarget() const { return deleteTarget_.has_value(); }
    [[nodiscard]] QString deleteMessage() const;

    [[nodiscard]] const QList<PlaylistsModel>& playlists() const { return playlists_; }
    [[nodiscard]] PlaylistListModel* shownPlaylists() { return &shownPlaylists_; }

signals:
    void playlistsChanged();
    void deleteTargetChanged();

private:
    QList<PlaylistsModel> playlists_;
    KeptAppDatabaseConnection database_;
    std::optional<PlaylistsModel> deleteTarget_;
    PlaylistListModel shownPlaylists_ { this };
};
