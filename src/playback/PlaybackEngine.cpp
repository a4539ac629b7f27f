/*
 * Holds the engine's queue and player work. songAt maps a position onto the active list, shuffled
 * or not, and replacePlayer makes the AudioPlayer or drops it. The start and load paths then set
 * the playing flag and publish to Now Playing and the shown times. setIsPlaying keeps the slider
 * timer in step with the flag. The player's end and decode-error callbacks act only for the player
 * currently held, and both move on through playNext.
 */
#include "playback/PlaybackEngine.h"

#include "platform/audio/AudioOutputDevices.h"
#include "platform/core/Console.h"
#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "playback/PlayQueue.h"

namespace {
// The console's word on a song that does not play, whether it cannot be opened or stops
// undecodable on the way.
void reportUnplayable(const QUrl& url, const QString& error)
{
    Console::print(QStringLiteral("Could not play the song file %1: %2").arg(url.toLocalFile(), error));
}
} // namespace

PlaybackEngine::PlaybackEngine(BackgroundRunner artworkRunner, QObject* parent)
    : QObject(parent)
    , artworkRunner_(std::move(artworkRunner))
{ }

const SongQueue& PlaybackEngine::activeList() const
{
    return isShuffle_ ? ShuffleArray_ : fileList_;
}

qint64 PlaybackEngine::replaceQueue(const SongQueue& songs, const QString& title, qint64 index)
{
    // The old player is stopped before it is dropped, so the new queue starts with no player and
    // no unplayable mark.
    if (avPlayer_)
        avPlayer_->stop();
    avPlayer_.reset();
    setIsSongUnplayable(false);
    fileList_ = songs;
    // std::exchange hands back the old title, so the signal fires only on a real change.
    if (std::exchange(PlaylistTitle_, title) != title)
        emit playlistTitleChanged();
    qint64 position = index;
    if (isShuffle_) {
        // The chosen song plays first; the rest follow in the shuffled order.
        ShuffleArray_ = songs.shuffled();
        // The chosen song is found again by its link in the shuffled copy. If it is not found, the
        // index in `songs` is used as it stands. `index` must lie inside `songs`.
        position = indexOfSong(ShuffleArray_, songs.at(index).songLink).value_or(index);
    }
    currentIndexPath_.row = position;
    return position;
}

void PlaybackEngine::setCurrentRow(qint64 row)
{
    currentIndexPath_.row = row;
}

void PlaybackEngine::setIsRepeat(bool repeat)
{
    if (std::exchange(isRepeat_, repeat) != repeat)
        emit isRepeatChanged();
}

void PlaybackEngine::setOutputDevices(AudioOutputDevices* devices)
{
    outputDevices_ = devices;
}

void PlaybackEngine::toggleShuffle()
{
    // `before` refers to a member list, and the shuffled list is rebuilt below, so both songs are
    // copied out before the flag flips.
    const auto& before = activeList();
    std::optional<songInfoModel> current;
    std::optional<songInfoModel> playing;
    if (!before.isEmpty()) {
        // For example, row 7 with 5 songs reads entry 2.
        current = before.at(PlayQueue::wrapped(currentIndexPath_.row, before.size()));
        // indexPlay_ is −1 until a player has been made, so there is nothing playing to carry
        // over.
        if (indexPlay_ >= 0)
            playing = before.at(PlayQueue::wrapped(indexPlay_, before.size()));
    }
    isShuffle_ = !isShuffle_;
    emit isShuffleChanged();
    ShuffleArray_ = isShuffle_ ? fileList_.shuffled() : SongQueue {};
    const auto& after = activeList();
    if (current) {
        // Looked up by link in the new order. When the song is not found, the row keeps its old
        // value.
        if (const auto index = indexOfSong(after, current->songLink))
            currentIndexPath_.row = *index;
    }
    if (playing) {
        if (const auto index = indexOfSong(after, playing->songLink))
            indexPlay_ = *index;
    }
}

std::optional<PlaybackEngine::QueuedSong> PlaybackEngine::songAt(qint64 position) const
{
    const auto& list = activeList();
    if (list.isEmpty())
        return std::nullopt;
    // For example, position 12 with 5 songs gives index 2.
    const qint64 index = PlayQueue::wrapped(position, list.size());
    const auto& link = list.at(index).songLink;
    // A song without a link cannot be given a player, so every start or load path stops here.
    if (!link)
        return std::nullopt;
    return QueuedSong { index, QUrl::fromLocalFile(*link) };
}

bool PlaybackEngine::replacePlayer(const QUrl& url)
{
    QString error;
    // make fills `error` when it answers no player; the console then shows that text.
    auto player = AudioPlayer::make(url, &error);
    if (!player) {
        reportUnplayable(url, error);
        avPlayer_.reset();
        setIsSongUnplayable(true);
        // Before the playing flag, so that the desktop learns the song and that it stopped at once.
        updateNowPlayingInfo();
        setIsPlaying(false);
        emit updateDownloadPlaybackTime();
        return false;
    }
    player->setDelegate(this);
    avPlayer_ = std::move(player);
    avPlayer_->prepareToPlay();
    setIsSongUnplayable(false);
    return true;
}

void PlaybackEngine::setIsSongUnplayable(bool unplayable)
{
    if (std::exchange(isSongUnplayable_, unplayable) != unplayable)
        emit isSongUnplayableChanged();
}

void PlaybackEngine::startGettingDownloadSongInformation(qint64 position)
{
    const auto song = songAt(position);
    if (!song)
        return;
    // The file the player already holds goes on from where it stands.
    if (!avPlayer_ || avPlayer_->url() != song->url) {
        // indexPlay_ is set before the player is made, so the failure path in replacePlayer
        // publishes this song's title.
        indexPlay_ = song->index;
        if (!replacePlayer(song->url))
            return;
    }
    playAndPublish();
}

void PlaybackEngine::GettingInformation(qint64 position)
{
    const auto song = songAt(position);
    if (!song)
        return;
    indexPlay_ = song->index;
    if (!replacePlayer(song->url))
        return;
    // The new player waits, and so does the flag: the old player, which went, took its sound.
    setIsPlaying(false);
    // Only publishes and never starts; selectSong and stopAtTheFirstSong rely on this to load a
    // song that waits.
    publish();
}

void PlaybackEngine::selectSong(qint64 position)
{
    const qint64 count = activeList().size();
    if (count == 0)
        return;
    // The row is stored wrapped, so it is always an index into the active list.
    currentIndexPath_.row = PlayQueue::wrapped(position, count);
    // The engine's flag, not the player, decides whether the new song starts or waits.
    if (isPlaying_)
        startGettingDownloadSongInformation(currentIndexPath_.row);
    else
        GettingInformation(currentIndexPath_.row);
}

void PlaybackEngine::playSong(qint64 position)
{
    const qint64 count = activeList().size();
    if (count == 0)
        return;
    currentIndexPath_.row = PlayQueue::wrapped(position, count);
    startGettingDownloadSongInformation(currentIndexPath_.row);
}

bool PlaybackEngine::playNext()
{
    const qint64 count = activeList().size();
    if (count == 0)
        return false;
    const qint64 next = PlayQueue::nextPosition(currentIndexPath_.row, count);
    // For example, with 4 songs, row 3 gives next 4, which wraps to 0. Without repeat the queue
    // stops at the first song; with repeat it plays entry 0.
    if (!isRepeat_ && PlayQueue::wrapped(next, count) == 0)
        stopAtTheFirstSong();
    else
        selectSong(next);
    return true;
}

bool PlaybackEngine::playPrevious()
{
    const qint64 count = activeList().size();
    if (count == 0)
        return false;
    // From row 0 with 4 songs this asks for 799, which selectSong wraps to 3, the last song.
    selectSong(PlayQueue::previousPosition(currentIndexPath_.row, count));
    return true;
}

void PlaybackEngine::stopAtTheFirstSong()
{
    if (avPlayer_)
        avPlayer_->stop();
    currentIndexPath_.row = 0;
    // The first song is loaded but not played, and GettingInformation clears the playing flag.
    GettingInformation(0);
}

void PlaybackEngine::setIsPlaying(bool playing)
{
    // The timer is set every time, even when the flag does not change. Starting it cancels the old
    // one first, so ticks never double.
    if (playing)
        startSliderTimer();
    else
        stopSliderTimer();
    // The signal and the desktop announcement go out only on a real change.
    if (std::exchange(isPlaying_, playing) == playing)
        return;
    emit isPlayingChanged();
    NowPlayingInfoCenter::defaultCenter().announcePlayerState();
}

void PlaybackEngine::setCurrentTime(double seconds)
{
    if (!avPlayer_)
        return;
    avPlayer_->setCurrentTime(seconds);
    // The seek is shown at once, without waiting for the next slider tick.
    emit updateDownloadTime();
    updateNowPlayingInfo();
}

void PlaybackEngine::publish()
{
    updateNowPlayingInfo();
    emit updateDownloadPlaybackTime();
}

void PlaybackEngine::togglePlayPause()
{
    if (!avPlayer_)
        return;
    // Asks the player itself, not the flag, so the toggle follows what actually sounds.
    if (avPlayer_->isPlaying())
        pauseAndPublish();
    else
        playAndPublish();
}

void PlaybackEngine::pauseAndPublish()
{
    if (avPlayer_)
        avPlayer_->pause();
    setIsPlaying(false);
    publish();
}

bool PlaybackEngine::playAndPublish()
{
    const bool playing = resumePlayer();
    // The flag takes the result of resumePlayer, so a player that cannot sound leaves it false.
    setIsPlaying(playing);
    publish();
    return playing;
}

bool PlaybackEngine::resumePlayer()
{
    if (!avPlayer_)
        return false;
    const QByteArray device = avPlayer_->outputDevice();
    // With no device list, or a player that names no device, the output check is skipped and the
    // player simply plays.
    if (outputDevices_ && !device.isEmpty()) {
        const QList<QByteArray> outputs = outputDevices_->outputs();
        if (outputs.isEmpty())
            return false;
        // The system may have ended the stream of the device that went, so a new one is opened.
        if (!outputs.contains(device)) {
            // The time is read before replacePlayer, because the old player is gone once it
            // returns.
            const double time = avPlayer_->currentTime();
            // On failure replacePlayer has already dropped the player and published the stop.
            if (!replacePlayer(avPlayer_->url()))
                return false;
            avPlayer_->setCurrentTime(time);
        }
    }
    return avPlayer_->play();
}

// A player that has been replaced has nothing more to say.
void PlaybackEngine::audioPlayerDidFinishPlaying(AudioPlayer* player, bool)
{
    // A finish from a player that has since been replaced is ignored.
    if (player == avPlayer_.get())
        advanceAfterPlaybackEnd();
}

void PlaybackEngine::audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error)
{
    if (player != avPlayer_.get())
        return;
    // A decode error is reported and then handled like the end of the song.
    reportUnplayable(player->url(), error);
    advanceAfterPlaybackEnd();
}

void PlaybackEngine::advanceAfterPlaybackEnd()
{
    // playNext's answer is not needed here; with an empty queue it does nothing.
    playNext();
}
