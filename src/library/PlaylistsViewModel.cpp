#include "library/PlaylistsViewModel.h"

#include "library/LibraryScan.h"
#include "library/PlaylistQueries.h"
#include "store/Statements.h"

#include <algorithm>

PlaylistsViewModel::PlaylistsViewModel(QObject* parent)
    : QObject(parent)
{ }

void PlaylistsViewModel::load()
{
    Database& db = database_.get();
    db.open();
    QList<PlaylistsModel> playlists = playlistsWithSongCounts(db);
    db.close();
    std::stable_sort(playlists.begin(), playlists.end(), [](const PlaylistsModel& a, const PlaylistsModel& b) {
        return plainTextLess(a.name.value_or(QString()), b.name.value_or(QString()));
    });
    playlists_ = playlists;
    emit playlistsChanged();
}

void PlaylistsViewModel::deletePlaylist(const PlaylistsModel& playlist)
{
    Database& db = database_.get();
    db.open();
    db.executeUpdate(Statements::deletePlaylist, { sqlValue(playlist.id) });
    db.close();
    load();
}
