#pragma once

#include "library/AppDatabase.h"
#include "library/BackgroundTasks.h"
#include "store/PlaylistsModel.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One playlist's songs found in the store, in the table's row order. Its connection is made on
// first use and kept; only the newest load publishes.
class PlaylistSongsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PlaylistSongsViewModel(QObject* parent = nullptr);
    PlaylistSongsViewModel(PlaylistsModel playlist, BackgroundRunner runner, QObject* parent = nullptr);

    void setPlaylist(const PlaylistsModel& playlist) { playlist_ = playlist; }
    [[nodiscard]] const PlaylistsModel& playlist() const { return playlist_; }

    Q_INVOKABLE void load();
    void remove(const songInfoModel& song);

    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] qint64 loadToken() const { return loadToken_; }

signals:
    void songsChanged();

private:
    BackgroundRunner runner_;
    PlaylistsModel playlist_;
    QList<songInfoModel> songs_;
    KeptAppDatabaseConnection database_;
    qint64 loadToken_ = 0;
};
