#include "library/FavoritesViewModel.h"

#include "library/StoredSongNames.h"
#include "store/FavoriteHelpers.h"
#include "store/Statements.h"
#include "store/TransferFolder.h"

FavoritesViewModel::FavoritesViewModel(QObject* parent)
    : FavoritesViewModel(userInitiatedRunner(), parent)
{ }

FavoritesViewModel::FavoritesViewModel(BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
{ }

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
