#include "library/PlaylistSongsViewModel.h"

#include "library/StoredSongNames.h"
#include "store/Statements.h"
#include "store/TransferFolder.h"

PlaylistSongsViewModel::PlaylistSongsViewModel(QObject* parent)
    : PlaylistSongsViewModel(PlaylistsModel(std::nullopt, std::nullopt, std::nullopt), userInitiatedRunner(), parent)
{ }

PlaylistSongsViewModel::PlaylistSongsViewModel(PlaylistsModel playlist, BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
    , playlist_(std::move(playlist))
{ }

void PlaylistSongsViewModel::load()
{
    if (!FileManager::transferFolderPath())
        return;
    const QStringList names
        = storedSongNames(database_.get(), Statements::selectSongsOfPlaylist, { sqlValue(playlist_.id) });
    const qint64 token = ++loadToken_;
    runner_([model = QPointer<PlaylistSongsViewModel>(this), names, token] {
        publishOnMainThread(model, [token, songs = songsForStoredNames(names)](PlaylistSongsViewModel& m) {
            if (m.loadToken_ != token)
                return;
            m.songs_ = songs;
            emit m.songsChanged();
        });
    });
}

void PlaylistSongsViewModel::remove(const songInfoModel& song)
{
    if (!song.songTitle)
        return;
    Database& db = database_.get();
    db.open();
    db.executeUpdate(Statements::deleteSongFromPlaylist, { sqlValue(playlist_.id), *song.songTitle });
    db.close();
    load();
}
