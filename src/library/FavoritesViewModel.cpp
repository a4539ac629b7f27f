/*
 * Loads the stored favourites through the stored-songs base and removes one by its song title,
 * then reloads. It reloads when the player's favourite mark changes or the player is dismissed.
 */
#include "library/FavoritesViewModel.h"

#include "playback/PlayerEnvironment.h"
#include "store/FavoriteHelpers.h"
#include "store/Statements.h"

FavoritesViewModel::FavoritesViewModel(QObject* parent)
    : FavoritesViewModel(PlayerEnvironment::shared(), userInitiatedRunner(), parent)
{ }

FavoritesViewModel::FavoritesViewModel(PlayerEnvironment& player, BackgroundRunner runner, QObject* parent)
    : StoredSongsViewModel(std::move(runner), parent)
{
    shownSongs()->setQueueTitle(QStringLiteral("Favorite"));
    connect(&player, &PlayerEnvironment::isFavoriteChanged, this, &FavoritesViewModel::load);
    // Only the change to not presented reloads, so showing the player triggers no query.
    connect(&player, &PlayerEnvironment::isPlayerPresentedChanged, this, [this, &player] {
        if (!player.isPlayerPresented())
            load();
    });
}

void FavoritesViewModel::load()
{
    loadStored(Statements::selectFavorites, {});
}

void FavoritesViewModel::remove(const songInfoModel& song)
{
    // A song without a title gives removeFavorite nothing to match, so nothing is removed and no
    // reload happens.
    if (!song.songTitle)
        return;
    removeFavorite(*song.songTitle, database());
    load();
}

void FavoritesViewModel::removeSong(const QString& songLink)
{
    // A link that matches no row does nothing.
    if (const auto index = indexOfSong(songs(), songLink))
        remove(songs().at(*index));
}
