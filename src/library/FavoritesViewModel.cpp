#include "library/FavoritesViewModel.h"

#include "library/StoredSongNames.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerEnvironment.h"
#include "store/FavoriteHelpers.h"
#include "store/Statements.h"
#include "store/TransferFolder.h"

FavoritesViewModel::FavoritesViewModel(QObject* parent)
    : FavoritesViewModel(PlayerEnvironment::shared(), userInitiatedRunner(), parent)
{ }

FavoritesViewModel::FavoritesViewModel(PlayerEnvironment& player, BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
{
    shownSongs_.setQueueTitle(QStringLiteral("Favorite"));
    connect(this, &FavoritesViewModel::songsChanged, this, [this] { shownSongs_.setSongs(songs_); });
    connect(&player, &PlayerEnvironment::isFavoriteChanged, this, &FavoritesViewModel::load);
    connect(&player, &PlayerEnvironment::isPlayerPresentedChanged, this, [this, &player] {
        if (!player.isPlayerPresented())
            load();
    });
}

void FavoritesViewModel::load()
{
    if (!FileManager::transferFolderPath())
        return;
    const QStringList names = storedSongNames(database_.get(), Statements::selectFavorites, {});
    const qint64 token = ++loadToken_;
    runner_([model = QPointer<FavoritesViewModel>(this), names, token] {
        publishOnMainThread(model, [token, songs = songsForStoredNames(names)](FavoritesViewModel& m) {
            if (m.loadToken_ != token)
                return;
            m.songs_ = songs;
            emit m.songsChanged();
        });
    });
}

void FavoritesViewModel::remove(const songInfoModel& song)
{
    if (!song.songTitle)
        return;
    removeFavorite(*song.songTitle, database_.get());
    load();
}

void FavoritesViewModel::removeSong(const QString& songLink)
{
    if (const auto index = PlayQueue::indexOfSong(songs_, songLink))
        remove(songs_.at(*index));
}
