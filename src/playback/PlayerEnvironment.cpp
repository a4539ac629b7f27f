#include "playback/PlayerEnvironment.h"

#include "playback/PlayQueue.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlayerScreenMarker.h"
#include "playback/SongInfoValues.h"
#include "store/AppDatabase.h"
#include "store/FavoriteHelpers.h"

#include <QJSEngine>

namespace {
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
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

PlayerEnvironment::PlayerEnvironment(PlaybackEngine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
    connect(&engine_, &PlaybackEngine::updateDownloadPlaybackTime, this,
        &PlayerEnvironment::handleUpdateDownloadPlaybackTime);
    connect(&engine_, &PlaybackEngine::updateDownloadTime, this, &PlayerEnvironment::handleUpdateDownloadTime);
    connect(&engine_, &PlaybackEngine::nextAction, this, &PlayerEnvironment::handleNextAction);
    connect(&engine_, &PlaybackEngine::previousAction, this, &PlayerEnvironment::handlePreviousAction);
    connect(&engine_, &PlaybackEngine::isPlayingChanged, this, &PlayerEnvironment::isPlayingChanged);
    connect(&engine_, &PlaybackEngine::isSongUnplayableChanged, this, &PlayerEnvironment::isSongUnplayableChanged);
}

QVariant PlayerEnvironment::currentSongValue() const
{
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

const QList<songInfoModel>& PlayerEnvironment::queue() const
{
    return showsActiveList_ ? engine_.activeList() : engine_.fileList();
}

void PlayerEnvironment::showQueue(bool activeList, const QList<songInfoModel>& shown)
{
    showsActiveList_ = activeList;
    if (!sameSongInfos(shown, queue()))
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
    if (songs.isEmpty() || index < 0 || index >= songs.size())
        return;
    const QList<songInfoModel> shown = queue();
    const qint64 position = engine_.replaceQueue(songs, title, index);
    showQueue(false, shown);
    setCurrentSong(songs.at(index));
    setPlaylistTitle(title);
    engine_.setIsPlaying(true);
    // The screen is presented on the next pass of the event loop, as the platform presents it:
    // nothing of it runs inside this call.
    if (!isPlayerPresented_) {
        isPlayerPresented_ = true;
        QMetaObject::invokeMethod(this, &PlayerEnvironment::isPlayerPresentedChanged, Qt::QueuedConnection);
    }
    engine_.startGettingDownloadSongInformation(position);
}

void PlayerEnvironment::selectSong(qint64 position)
{
    const auto song = songAt(position);
    if (!song)
        return;
    setCurrentSong(song);
    const qint64 count = std::max<qint64>(activeCount(), 1);
    const qint64 index = PlayQueue::wrapped(position, count);
    engine_.setCurrentRow(index);
    if (engine_.isPlaying())
        engine_.startGettingDownloadSongInformation(index);
    else
        engine_.GettingInformation(index);
    refreshFavorite();
}

void PlayerEnvironment::playSong(qint64 position)
{
    engine_.setIsPlaying(true);
    engine_.setCurrentRow(position);
    selectSong(position);
}

void PlayerEnvironment::playNext()
{
    const qint64 count = activeCount();
    if (count == 0)
        return;
    const qint64 next = PlayQueue::nextPosition(engine_.currentIndexPath().row, count);
    if (engine_.isRepeat() || PlayQueue::wrapped(next, count) != 0) {
        selectSong(next);
        return;
    }
    // Past the last song without repeat: the first is loaded and left stopped.
    engine_.setIsPlaying(false);
    selectSong(0);
    engine_.stopPlayer();
}

void PlayerEnvironment::playPrevious()
{
    const qint64 count = activeCount();
    if (count == 0)
        return;
    selectSong(PlayQueue::previousPosition(engine_.currentIndexPath().row, count));
}

bool PlayerEnvironment::engineHasAudioPlayer() const
{
    return engine_.avPlayer() != nullptr;
}

void PlayerEnvironment::togglePlayPause()
{
    const AudioPlayer* player = engine_.avPlayer();
    if (!player)
        return;
    bool playing = false;
    if (player->isPlaying())
        engine_.pausePlayer();
    else
        playing = engine_.resumePlayer();
    if (playing)
        engine_.startSliderTimer();
    engine_.setIsPlaying(playing);
    engine_.updateNowPlayingInfo();
}

void PlayerEnvironment::toggleShuffle()
{
    const QList<songInfoModel> shown = queue();
    engine_.toggleShuffle();
    setIsShuffle(engine_.isShuffle());
    showQueue(true, shown);
    refreshCurrentSong();
}

void PlayerEnvironment::toggleFavorite()
{
    if (!currentSong_ || !currentSong_->songTitle)
        return;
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
    if (count < 1) {
        setCurrentSong(std::nullopt);
        return;
    }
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
    engine_.setPlayScreen(PlayerScreenMarker::shown);
    setPlaylistTitle(engine_.PlaylistTitle());
    setIsRepeat(engine_.isRepeat());
    setIsShuffle(engine_.isShuffle());
    const qint64 count = activeCount();
    if (count < 1)
        return;
    engine_.setCurrentRow(count * 100 + engine_.currentIndexPath().row);
    syncQueue();
    refreshFavorite();
}

void PlayerEnvironment::performIfPlayerScreenActive(const std::function<void()>& action)
{
    if (engine_.playScreen() == PlayerScreenMarker::shown)
        action();
}

// Mirrors the engine. Without a player (one that could not be made) there are no times to show.
void PlayerEnvironment::handleUpdateDownloadPlaybackTime()
{
    const AudioPlayer* player = engine_.avPlayer();
    setDuration(player ? player->duration() : 0);
    setCurrentTime(player ? player->currentTime() : 0);
    refreshCurrentSong();
    refreshFavorite();
}

void PlayerEnvironment::handleUpdateDownloadTime()
{
    if (const AudioPlayer* player = engine_.avPlayer())
        setCurrentTime(player->currentTime());
}

void PlayerEnvironment::handleNextAction()
{
    performIfPlayerScreenActive([this] { playNext(); });
}

void PlayerEnvironment::handlePreviousAction()
{
    performIfPlayerScreenActive([this] { playPrevious(); });
}
