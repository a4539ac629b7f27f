/*
 * Loads one playlist's songs through the stored-songs base and removes songs from it after a
 * confirmation. askRemove picks the target by link, removeMessage words the question, and
 * answerRemove clears the target and removes only on yes. Changing the playlist renames the play
 * queue but does not reload.
 */
#include "library/PlaylistSongsViewModel.h"

#include "library/GadgetValue.h"
#include "store/Statements.h"

PlaylistSongsViewModel::PlaylistSongsViewModel(QObject* parent)
    : PlaylistSongsViewModel(PlaylistsModel(std::nullopt, std::nullopt, std::nullopt), userInitiatedRunner(), parent)
{ }

PlaylistSongsViewModel::PlaylistSongsViewModel(PlaylistsModel playlist, BackgroundRunner runner, QObject* parent)
    : StoredSongsViewModel(std::move(runner), parent)
    , playlist_(std::move(playlist))
{
    shownSongs()->setQueueTitle(playlistName());
}

void PlaylistSongsViewModel::setPlaylist(const PlaylistsModel& playlist)
{
    // There is no equality check, so playlistChanged fires even for the same playlist.
    playlist_ = playlist;
    shownSongs()->setQueueTitle(playlistName());
    emit playlistChanged();
}

void PlaylistSongsViewModel::setPlaylistValue(const QVariant& playlist)
{
    // A value that is not a PlaylistsModel, such as undefined, leaves the playlist as it is.
    if (const auto value = gadgetValue<PlaylistsModel>(playlist))
        setPlaylist(*value);
}

void PlaylistSongsViewModel::load()
{
    loadStored(Statements::selectSongsOfPlaylist, { sqlValue(playlist_.id) });
}

void PlaylistSongsViewModel::remove(const songInfoModel& song)
{
    if (!song.songTitle)
        return;
    Database& db = database();
    // The connection is open only for the delete; load then runs its own query.
    db.open();
    db.executeUpdate(Statements::deleteSongFromPlaylist, { sqlValue(playlist_.id), *song.songTitle });
    db.close();
    load();
}

void PlaylistSongsViewModel::askRemove(const QString& songLink)
{
    const auto index = indexOfSong(songs(), songLink);
    // A link that matches no row clears the target, so a later answer does nothing.
    removeTarget_ = index ? std::optional(songs().at(*index)) : std::nullopt;
    emit removeTargetChanged();
}

QString PlaylistSongsViewModel::removeMessage() const
{
    const QString title = removeTarget_ ? removeTarget_->songTitle.value_or(QString()) : QString();
    // With title "Intro" in playlist "Road" the message is "Do you want to remove Intro from
    // Road?". With no target, the title part is empty.
    return QStringLiteral("Do you want to remove ") + title + QStringLiteral(" from ") + playlistName() + u'?';
}

void PlaylistSongsViewModel::answerRemove(bool yes)
{
    if (!removeTarget_)
        return;
    // The target is cleared and announced before the removal, so a second answer finds nothing to
    // remove.
    const auto target = std::exchange(removeTarget_, std::nullopt);
    emit removeTargetChanged();
    if (yes)
        remove(*target);
}
