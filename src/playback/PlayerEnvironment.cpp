/*
 * Connects the playback engine to the screens. Reads of playing, repeat, shuffle, the times and
 * the title go straight to the engine, and the engine's signals are passed on as this object's
 * change signals. The current song, the favourite flag, which of the engine's lists is shown and
 * whether the player is presented are held here, and each is published only when it really
 * changes. selectSong, playSong, playNext and playPrevious each end in followSong, which reads the
 * song at the engine's row and rereads its favourite state. Before changing the engine, a queue
 * change snapshots the shown queue so list identity tells whether to signal.
 */
#include "playback/PlayerEnvironment.h"

#include "playback/PlayQueue.h"
#include "playback/PlaybackEngine.h"
#include "playback/SongInfoValues.h"
#include "store/AppDatabase.h"
#include "store/FavoriteHelpers.h"

#include <QJSEngine>

namespace {
// Set by setShared; while it is null, shared() falls back to the standalone instance.
PlayerEnvironment* installed = nullptr;
} // namespace

PlayerEnvironment& PlayerEnvironment::shared()
{
    if (installed)
        return *installed;
    // Never destroyed: screens and observers may reach it until the process ends.
    static auto* standalone = new PlayerEnvironment(*new PlaybackEngine);
    return *standalone;
}

void PlayerEnvironment::setShared(PlayerEnvironment* environment)
{
    installed = environment;
}

PlayerEnvironment* PlayerEnvironment::create(QQmlEngine*, QJSEngine*)
{
    // CppOwnership keeps the QML engine from deleting the shared instance, which C++ code keeps
    // using after any QML engine is gone.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

PlayerEnvironment::PlayerEnvironment(PlaybackEngine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
    // The playback-time signal gets its own handler because it also means the duration and song
    // must be reread; the other signals map one to one, with updateDownloadTime becoming
    // currentTimeChanged.
    connect(&engine_, &PlaybackEngine::updateDownloadPlaybackTime, this,
        &PlayerEnvironment::handleUpdateDownloadPlaybackTime);
    connect(&engine_, &PlaybackEngine::updateDownloadTime, this, &PlayerEnvironment::currentTimeChanged);
    connect(&engine_, &PlaybackEngine::isPlayingChanged, this, &PlayerEnvironment::isPlayingChanged);
    connect(&engine_, &PlaybackEngine::isSongUnplayableChanged, this, &PlayerEnvironment::isSongUnplayableChanged);
    connect(&engine_, &PlaybackEngine::isRepeatChanged, this, &PlayerEnvironment::isRepeatChanged);
    connect(&engine_, &PlaybackEngine::isShuffleChanged, this, &PlayerEnvironment::isShuffleChanged);
    connect(&engine_, &PlaybackEngine::playlistTitleChanged, this, &PlayerEnvironment::playlistTitleChanged);
}

QVariant PlayerEnvironment::currentSongValue() const
{
    // With no current song QML receives an empty QVariant rather than a map.
    return currentSong_ ? QVariant(songInfoValue(*currentSong_)) : QVariant();
}

QVariantList PlayerEnvironment::queueValue() const
{
    QVariantList values;
    const auto& songs = queue();
    values.reserve(songs.size());
    for (const songInfoModel& song : songs)
        values.append(songInfoValue(song));
    return values;
}

bool PlayerEnvironment::isPlaying() const
{
    return engine_.isPlaying();
}

bool PlayerEnvironment::isSongUnplayable() const
{
    return engine_.isSongUnplayable();
}

bool PlayerEnvironment::isRepeat() const
{
    return engine_.isRepeat();
}

bool PlayerEnvironment::isShuffle() const
{
    return engine_.isShuffle();
}

double PlayerEnvironment::currentTime() const
{
    const AudioPlayer* player = engine_.avPlayer();
    return player ? player->currentTime() : 0;
}

double PlayerEnvironment::duration() const
{
    const AudioPlayer* player = engine_.avPlayer();
    return player ? player->duration() : 0;
}

QString PlayerEnvironment::playlistTitle() const
{
    return engine_.PlaylistTitle();
}

void PlayerEnvironment::setIsFavorite(bool value)
{
    // std::exchange returns the old value, so the signal fires only when the flag actually flips.
    if (std::exchange(isFavorite_, value) != value)
        emit isFavoriteChanged();
}

void PlayerEnvironment::setCurrentSong(const std::optional<songInfoModel>& song)
{
    // Two empty optionals count as the same; otherwise both must hold songs equal under
    // sameSongInfo. The has_value test runs first, so *currentSong_ is read only when both hold a
    // song.
    const bool same = song.has_value() == currentSong_.has_value() && (!song || sameSongInfo(*song, *currentSong_));
    if (same)
        return;
    currentSong_ = song;
    emit currentSongChanged();
}

const SongQueue& PlayerEnvironment::queue() const
{
    // Which list is shown is decided here alone; queueValue and QueueListModel both read through
    // this.
    return showsActiveList_ ? engine_.activeList() : engine_.fileList();
}

void PlayerEnvironment::showQueue(bool activeList, const SongQueue& shown)
{
    // The flag is set first so that queue() in the comparison already returns the newly chosen
    // list.
    showsActiveList_ = activeList;
    // By identity: comparing the songs would visit every one of a long queue.
    if (!shown.isSameQueue(queue()))
        emit queueChanged();
}

void PlayerEnvironment::setIsPlayerPresented(bool value)
{
    if (std::exchange(isPlayerPresented_, value) != value)
        emit isPlayerPresentedChanged();
}

void PlayerEnvironment::startQueue(const SongQueue& songs, const QString& title, qint64 index)
{
    // An empty list or an index outside it returns before the engine is touched, so nothing
    // changes.
    if (songs.isEmpty() || index < 0 || index >= songs.size())
        return;
    // Taken before replaceQueue, so showQueue can compare the queue screens showed with the
    // engine's new one.
    const SongQueue shown = queue();
    const qint64 position = engine_.replaceQueue(songs, title, index);
    // A new start always shows the list order, not the active list.
    showQueue(false, shown);
    // The current song is taken from `songs` at `index`, not read back from the engine.
    setCurrentSong(songs.at(index));
    // The screen is presented on the next pass of the event loop, as a full-screen presentation
    // is: nothing of it runs inside this call.
    if (!isPlayerPresented_) {
        // Set at once so a second start in the same pass sees it and queues no second signal; only
        // the notification waits.
        isPlayerPresented_ = true;
        QMetaObject::invokeMethod(this, &PlayerEnvironment::isPlayerPresentedChanged, Qt::QueuedConnection);
    }
    // Download information is requested for the position replaceQueue returned.
    engine_.startGettingDownloadSongInformation(position);
}

void PlayerEnvironment::selectSong(qint64 position)
{
    engine_.selectSong(position);
    followSong();
}

void PlayerEnvironment::playSong(qint64 position)
{
    engine_.playSong(position);
    followSong();
}

void PlayerEnvironment::playNext()
{
    engine_.playNext();
    followSong();
}

void PlayerEnvironment::playPrevious()
{
    engine_.playPrevious();
    followSong();
}

bool PlayerEnvironment::engineHasAudioPlayer() const
{
    return engine_.avPlayer() != nullptr;
}

void PlayerEnvironment::togglePlayPause()
{
    engine_.togglePlayPause();
}

void PlayerEnvironment::toggleShuffle()
{
    // Snapshot before the engine reorders, so the screens switch to the active list and are told
    // only if it is a different list.
    const SongQueue shown = queue();
    engine_.toggleShuffle();
    showQueue(true, shown);
    refreshCurrentSong();
}

void PlayerEnvironment::toggleFavorite()
{
    // Without a title there is nothing to key the favourite on; unlike refreshFavorite, the flag
    // is left as it is.
    if (!currentSong_ || !currentSong_->songTitle)
        return;
    // A fresh connection per call; the toggle's result becomes the published flag.
    Database database = newAppDatabaseConnection();
    setIsFavorite(::toggleFavorite(*currentSong_->songTitle, database));
}

void PlayerEnvironment::refreshFavorite()
{
    if (!currentSong_ || !currentSong_->songTitle) {
        setIsFavorite(false);
        return;
    }
    Database database = newAppDatabaseConnection();
    setIsFavorite(::isFavorite(*currentSong_->songTitle, database));
}

void PlayerEnvironment::refreshCurrentSong()
{
    const qint64 count = activeCount();
    // An empty active list leaves no current song.
    if (count < 1) {
        setCurrentSong(std::nullopt);
        return;
    }
    // The engine's row goes through PlayQueue::wrapped with the list's count before it is used as
    // an index.
    setCurrentSong(songAt(PlayQueue::wrapped(engine_.currentIndexPath().row, count)));
}

void PlayerEnvironment::syncQueue()
{
    showQueue(true, queue());
    refreshCurrentSong();
}

qint64 PlayerEnvironment::activeCount() const
{
    return engine_.activeList().size();
}

std::optional<songInfoModel> PlayerEnvironment::songAt(qint64 position) const
{
    const qint64 count = activeCount();
    if (count < 1)
        return std::nullopt;
    return engine_.activeList().at(PlayQueue::wrapped(position, count));
}

void PlayerEnvironment::syncWithPlayer()
{
    const qint64 count = activeCount();
    if (count < 1)
        return;
    // The engine is given count times 100 plus its row: with 8 songs at row 3 that is 803.
    engine_.setCurrentRow(count * 100 + engine_.currentIndexPath().row);
    syncQueue();
    // Favourite state is reread after the song, so it belongs to the song just published.
    refreshFavorite();
}

void PlayerEnvironment::followSong()
{
    refreshCurrentSong();
    refreshFavorite();
}

// A new player, or the held one paused or resumed: its times, and the song it plays.
void PlayerEnvironment::handleUpdateDownloadPlaybackTime()
{
    emit durationChanged();
    emit currentTimeChanged();
    // Another player may mean another song, so the song and its favourite state are reread.
    followSong();
}
