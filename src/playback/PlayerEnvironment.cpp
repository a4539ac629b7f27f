#include "playback/PlayerEnvironment.h"

#include "app/AppDelegate.h"
#include "playback/PlayQueue.h"
#include "playback/PlaybackNotifications.h"
#include "playback/PlayerScreenMarker.h"
#include "playback/SongInfoValues.h"
#include "store/AppDatabase.h"
#include "store/FavoriteHelpers.h"

#include <QJSEngine>

using namespace PlaybackNotification;

PlayerEnvironment& PlayerEnvironment::shared()
{
    // Never destroyed: screens and observers may reach it until the process ends.
    static auto* instance = new PlayerEnvironment(nullptr);
    return *instance;
}

PlayerEnvironment* PlayerEnvironment::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

PlayerEnvironment::PlayerEnvironment(QObject* parent)
    : QObject(parent)
{
    auto& center = NotificationCenter::defaultCenter();
    observers_ << center.addObserver(
        updateDownloadPlaybackTime, [this](const Notification&) { handleUpdateDownloadPlaybackTime(); });
    observers_ << center.addObserver(updateDownloadTime, [this](const Notification&) { handleUpdateDownloadTime(); });
    observers_ << center.addObserver(nextAction, [this](const Notification&) { handleNextAction(); });
    observers_ << center.addObserver(previousAction, [this](const Notification&) { handlePreviousAction(); });
    observers_ << center.addObserver(playingStateChanged, [this](const Notification&) { emit isPlayingChanged(); });
}

PlayerEnvironment::~PlayerEnvironment()
{
    for (const auto id : observers_)
        NotificationCenter::defaultCenter().removeObserver(id);
}

QVariant PlayerEnvironment::currentSongValue() const
{
    return currentSong_ ? QVariant(songInfoValue(*currentSong_)) : QVariant();
}

QVariantList PlayerEnvironment::queueValue() const
{
    QVariantList values;
    values.reserve(queue_.size());
    for (const songInfoModel& song : queue_)
        values.append(songInfoValue(song));
    return values;
}

bool PlayerEnvironment::isPlaying() const
{
    return sharedAppDelegate && sharedAppDelegate->isPlaying();
}

void PlayerEnvironment::setIsRepeat(bool value)
{
    if (std::exchange(isRepeat_, value) != value)
        emit isRepeatChanged();
}

void PlayerEnvironment::setIsShuffle(bool value)
{
    if (std::exchange(isShuffle_, value) != value)
        emit isShuffleChanged();
}

void PlayerEnvironment::setIsFavorite(bool value)
{
    if (std::exchange(isFavorite_, value) != value)
        emit isFavoriteChanged();
}

void PlayerEnvironment::setCurrentSong(const std::optional<songInfoModel>& song)
{
    const bool same = song.has_value() == currentSong_.has_value() && (!song || sameSongInfo(*song, *currentSong_));
    if (same)
        return;
    currentSong_ = song;
    emit currentSongChanged();
}

void PlayerEnvironment::setQueue(const QList<songInfoModel>& songs)
{
    if (sameSongInfos(songs, queue_))
        return;
    queue_ = songs;
    emit queueChanged();
}

void PlayerEnvironment::setCurrentTime(double seconds)
{
    if (std::exchange(currentTime_, seconds) != seconds)
        emit currentTimeChanged();
}

void PlayerEnvironment::setDuration(double seconds)
{
    if (std::exchange(duration_, seconds) != seconds)
        emit durationChanged();
}

void PlayerEnvironment::setPlaylistTitle(const QString& title)
{
    if (std::exchange(playlistTitle_, title) != title)
        emit playlistTitleChanged();
}

void PlayerEnvironment::setIsPlayerPresented(bool value)
{
    if (std::exchange(isPlayerPresented_, value) != value)
        emit isPlayerPresentedChanged();
}

void PlayerEnvironment::startQueue(const QList<songInfoModel>& songs, const QString& title, qint64 index)
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine || songs.isEmpty() || index < 0 || index >= songs.size())
        return;
    if (engine->avPlayer)
        engine->avPlayer->stop();
    engine->avPlayer.reset();
    engine->fileList = songs;
    engine->PlaylistTitle = title;
    qint64 position = index;
    if (engine->isShuffle) {
        // The chosen song plays first; the rest follow in the shuffled order.
        engine->ShuffleArray = PlayQueue::shuffled(songs);
        position = indexOfSong(engine->ShuffleArray, songs.at(index).songLink).value_or(index);
    }
    engine->currentIndexPath.row = position;

    setQueue(songs);
    setCurrentSong(songs.at(index));
    setPlaylistTitle(title);
    engine->setIsPlaying(true);
    // The screen is presented on the next pass of the event loop, as the platform presents it:
    // nothing of it runs inside this call.
    if (!isPlayerPresented_) {
        isPlayerPresented_ = true;
        QMetaObject::invokeMethod(this, &PlayerEnvironment::isPlayerPresentedChanged, Qt::QueuedConnection);
    }
    post(startGettingDownloadSongInformation, position);
}

void PlayerEnvironment::selectSong(qint64 position)
{
    AppDelegate* engine = sharedAppDelegate;
    const auto song = songAt(position);
    if (!engine || !song)
        return;
    setCurrentSong(song);
    const qint64 count = std::max<qint64>(activeCount(), 1);
    const qint64 index = PlayQueue::wrapped(position, count);
    engine->currentIndexPath.row = index;
    post(engine->isPlaying() ? startGettingDownloadSongInformation : GettingInformation, index);
    refreshFavorite();
}

void PlayerEnvironment::playSong(qint64 position)
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine)
        return;
    engine->setIsPlaying(true);
    engine->currentIndexPath.row = position;
    selectSong(position);
}

void PlayerEnvironment::playNext()
{
    AppDelegate* engine = sharedAppDelegate;
    const qint64 count = activeCount();
    if (!engine || count == 0)
        return;
    const qint64 next = PlayQueue::nextPosition(engine->currentIndexPath.row, count);
    if (engine->isRepeat || PlayQueue::wrapped(next, count) != 0) {
        selectSong(next);
        return;
    }
    // Past the last song without repeat: the first is loaded and left stopped.
    engine->setIsPlaying(false);
    selectSong(0);
    if (engine->avPlayer)
        engine->avPlayer->stop();
}

void PlayerEnvironment::playPrevious()
{
    AppDelegate* engine = sharedAppDelegate;
    const qint64 count = activeCount();
    if (!engine || count == 0)
        return;
    selectSong(PlayQueue::previousPosition(engine->currentIndexPath.row, count));
}

bool PlayerEnvironment::engineHasAudioPlayer()
{
    return sharedAppDelegate && sharedAppDelegate->avPlayer;
}

void PlayerEnvironment::togglePlayPause()
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine || !engine->avPlayer)
        return;
    bool playing = false;
    if (engine->avPlayer->isPlaying())
        engine->avPlayer->pause();
    else
        playing = engine->resumePlayer();
    if (playing)
        engine->startSliderTimer();
    engine->setIsPlaying(playing);
    engine->updateNowPlayingInfo();
}

void PlayerEnvironment::toggleShuffle()
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine)
        return;
    // The song that plays goes on playing: the position and the player's index follow it into
    // the other list.
    const auto& before = PlayQueue::activeList(*engine);
    std::optional<songInfoModel> current;
    std::optional<songInfoModel> playing;
    if (!before.isEmpty()) {
        current = before.at(PlayQueue::wrapped(engine->currentIndexPath.row, before.size()));
        if (engine->indexPlay >= 0)
            playing = before.at(PlayQueue::wrapped(engine->indexPlay, before.size()));
    }
    if (engine->isShuffle) {
        engine->isShuffle = false;
        engine->ShuffleArray.clear();
    } else {
        engine->ShuffleArray = PlayQueue::shuffled(engine->fileList);
        engine->isShuffle = true;
    }
    const auto& after = PlayQueue::activeList(*engine);
    if (current) {
        if (const auto index = indexOfSong(after, current->songLink))
            engine->currentIndexPath.row = *index;
    }
    if (playing) {
        if (const auto index = indexOfSong(after, playing->songLink))
            engine->indexPlay = *index;
    }
    setIsShuffle(engine->isShuffle);
    syncQueue();
}

void PlayerEnvironment::toggleFavorite()
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine || !currentSong_ || !currentSong_->songTitle)
        return;
    Database database = newAppDatabaseConnection();
    setIsFavorite(::toggleFavorite(*currentSong_->songTitle, database));
}

void PlayerEnvironment::refreshFavorite()
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine || !currentSong_ || !currentSong_->songTitle) {
        setIsFavorite(false);
        return;
    }
    Database database = newAppDatabaseConnection();
    setIsFavorite(::isFavorite(*currentSong_->songTitle, database));
}

void PlayerEnvironment::refreshCurrentSong()
{
    AppDelegate* engine = sharedAppDelegate;
    const qint64 count = activeCount();
    if (!engine || count < 1) {
        setCurrentSong(std::nullopt);
        return;
    }
    setCurrentSong(songAt(PlayQueue::wrapped(engine->currentIndexPath.row, count)));
}

void PlayerEnvironment::syncQueue()
{
    if (AppDelegate* engine = sharedAppDelegate)
        setQueue(PlayQueue::activeList(*engine));
    refreshCurrentSong();
}

qint64 PlayerEnvironment::activeCount() const
{
    AppDelegate* engine = sharedAppDelegate;
    return engine ? PlayQueue::activeList(*engine).size() : 0;
}

std::optional<songInfoModel> PlayerEnvironment::songAt(qint64 position) const
{
    const qint64 count = activeCount();
    if (count < 1)
        return std::nullopt;
    return PlayQueue::activeList(*sharedAppDelegate).at(PlayQueue::wrapped(position, count));
}

void PlayerEnvironment::syncWithPlayer()
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine)
        return;
    engine->playScreen = PlayerScreenMarker::shown;
    setPlaylistTitle(engine->PlaylistTitle);
    setIsRepeat(engine->isRepeat);
    setIsShuffle(engine->isShuffle);
    const qint64 count = activeCount();
    if (count < 1)
        return;
    engine->currentIndexPath.row = count * 100 + engine->currentIndexPath.row;
    syncQueue();
    refreshFavorite();
}

void PlayerEnvironment::performIfPlayerScreenActive(const std::function<void()>& action)
{
    if (sharedAppDelegate && sharedAppDelegate->playScreen == PlayerScreenMarker::shown)
        action();
}

// Mirrors the engine. Without a player (one that could not be made) there are no times to show.
void PlayerEnvironment::handleUpdateDownloadPlaybackTime()
{
    AppDelegate* engine = sharedAppDelegate;
    if (!engine)
        return;
    const AudioPlayer* player = engine->avPlayer.get();
    setDuration(player ? player->duration() : 0);
    setCurrentTime(player ? player->currentTime() : 0);
    refreshCurrentSong();
    refreshFavorite();
}

void PlayerEnvironment::handleUpdateDownloadTime()
{
    AppDelegate* engine = sharedAppDelegate;
    if (engine && engine->avPlayer)
        setCurrentTime(engine->avPlayer->currentTime());
}

void PlayerEnvironment::handleNextAction()
{
    performIfPlayerScreenActive([this] { playNext(); });
}

void PlayerEnvironment::handlePreviousAction()
{
    performIfPlayerScreenActive([this] { playPrevious(); });
}
