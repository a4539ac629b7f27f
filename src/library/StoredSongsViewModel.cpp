/*
 * Base for screens that list the songs a store table names. loadStored reads the names on the
 * calling thread, finds their files on the runner, and publishes the records on the main thread,
 * where songsChanged refreshes shownSongs_.
 */
#include "library/StoredSongsViewModel.h"

#include "library/StoredSongNames.h"
#include "store/TransferFolder.h"

StoredSongsViewModel::StoredSongsViewModel(BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
{
    connect(this, &StoredSongsViewModel::songsChanged, this, [this] { shownSongs_.setSongs(songs_); });
}

void StoredSongsViewModel::loadStored(const char* query, const std::vector<SqlValue>& values)
{
    // Without a transfer folder the token stays unchanged, so a load already running can still
    // publish.
    if (!FileManager::transferFolderPath())
        return;
    const QStringList names = storedSongNames(database_.get(), query, values);
    const qint64 token = ++loadToken_;
    runner_([model = QPointer<StoredSongsViewModel>(this), names, token] {
        publishOnMainThread(model, [token, songs = songsForStoredNames(names)](StoredSongsViewModel& m) {
            if (m.loadToken_ != token)
                return;
            m.songs_ = songs;
            emit m.songsChanged();
        });
    });
}
