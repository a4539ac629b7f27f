#include "library/PlaylistSongsViewModel.h"

#include "library/GadgetValue.h"
#include "library/StoredSongNames.h"
#include "playback/PlayQueue.h"
#include "store/Statements.h"
#include "store/TransferFolder.h"

PlaylistSongsViewModel::PlaylistSongsViewModel(QObject* parent)
    : PlaylistSongsViewModel(PlaylistsModel(std::nullopt, std::nullopt, std::nullopt), userInitiatedRunner(), parent)
{ }

PlaylistSongsViewModel::PlaylistSongsViewModel(PlaylistsModel playlist, BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
    , playlist_(std::move(playlist))
{
    shownSongs_.setQueueTitle(playlistName());
    connect(this, &PlaylistSongsViewModel::songsChanged, this, [this] { shownSongs_.setSongs(songs_); });
}

void PlaylistSongsViewModel::setPlaylist(const PlaylistsModel& playlist)
{
    playlist_ = playlist;
    shownSongs_.setQueueTitle(playlistName());
    emit playlistChanged();
}

void PlaylistSongsViewModel::setPlaylistValue(const QVariant& playlist)
{
    if (const auto value = gadgetValue<PlaylistsModel>(playlist))
        setPlaylist(*value);
}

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

void PlaylistSongsViewModel::askRemove(const QString& songLink)
{
    const auto index = PlayQueue::indexOfSong(songs_, songLink);
    removeTarget_ = index ? std::optional(songs_.at(*index)) : std::nullopt;
    emit removeTargetChanged();
}

QString PlaylistSongsViewModel::removeMessage() const
{
    const QString title = removeTarget_ ? removeTarget_->songTitle.value_or(QString()) : QString();
    return QStringLiteral("Do you want to remove ") + title + QStringLiteral(" from ") + playlistName() + u'?';
}

void PlaylistSongsViewModel::answerRemove(bool yes)
{
    if (!removeTarget_)
        return;
    const auto target = std::exchange(removeTarget_, std::nullopt);
    emit removeTargetChanged();
    if (yes)
        remove(*target);
}
