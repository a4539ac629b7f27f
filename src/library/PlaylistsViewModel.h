#pragma once

#include "library/AppDatabase.h"
#include "store/PlaylistsModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Every playlist with its song count, sorted by name in plain text order. Its connection is
// made on first use and kept.
class PlaylistsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PlaylistsViewModel(QObject* parent = nullptr);

    Q_INVOKABLE void load();
    void deletePlaylist(const PlaylistsModel& playlist);

    [[nodiscard]] const QList<PlaylistsModel>& playlists() const { return playlists_; }

signals:
    void playlistsChanged();

private:
    QList<PlaylistsModel> playlists_;
    KeptAppDatabaseConnection database_;
};
