#include "app/AppDelegate.h"

#include "platform/audio/AudioOutputDevices.h"
#include "platform/core/Console.h"
#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "playback/PlayQueue.h"
#include "playback/PlaybackNotifications.h"
#include "playback/PlayerScreenMarker.h"

using namespace PlaybackNotification;

// Defined with the engine, whose state the player screens read through it.
AppDelegate* sharedAppDelegate = nullptr;

namespace {
struct QueuedSong {
    qint64 index;
    QUrl url;
};

// The song a start or load notification points at; none when the notification carries no
// position, the queue is empty or the song has no file.
std::optional<QueuedSong> songFor(const AppDelegate& delegate, const Notification& notification)
{
    const auto position = numberValue(notification.object);
    const auto& list = PlayQueue::activeList(delegate);
    if (!position || list.isEmpty())
        return std::nullopt;
    const qint64 index = PlayQueue::wrapped(*position, list.size());
    const auto& link = list.at(index).songLink;
    if (!link)
        return std::nullopt;
    return QueuedSong { index, QUrl::fromLocalFile(*link) };
}

// The console's word on a song that does not play, whether it cannot be opened or stops
// undecodable on the way.
void reportUnplayable(const QUrl& url, const QString& error)
{
    Console::print(QStringLiteral("Could not play the song file %1: %2").arg(url.toLocalFile(), error));
}

// Makes the player for `url`. When it cannot be made, the old player goes too, so that nothing
// sounds while the engine says nothing plays, and the console says why.
bool replacePlayer(AppDelegate& delegate, const QUrl& url)
{
    QString error;
    auto player = AudioPlayer::make(url, &error);
    if (!player) {
        reportUnplayable(url, error);
        delegate.avPlayer.reset();
        delegate.setIsPlaying(false);
        post(updateDownloadPlaybackTime);
        return false;
    }
    player->setDelegate(&delegate);
    delegate.avPlayer = std::move(player);
    delegate.avPlayer->prepareToPlay();
    return true;
}
} // namespace

void AppDelegate::startGettingDownloadSongInformation(const Notification& notification)
{
    const auto song = songFor(*this, notification);
    if (!song)
        return;
    // The file the player already holds goes on from where it stands.
    if (!avPlayer || avPlayer->url() != song->url) {
        indexPlay = song->index;
        if (!replacePlayer(*this, song->url))
            return;
    }
    if (!resumePlayer()) {
        setIsPlaying(false);
        post(updateDownloadPlaybackTime);
        return;
    }
    setIsPlaying(true);
    post(updateDownloadPlaybackTime);
    startSliderTimer();
    updateNowPlayingInfo();
}

void AppDelegate::setIsPlaying(bool playing)
{
    if (std::exchange(isPlaying_, playing) == playing)
        return;
    post(playingStateChanged);
    NowPlayingInfoCenter::defaultCenter().announcePlayerState();
}

void AppDelegate::pauseAndPublish()
{
    if (avPlayer)
        avPlayer->pause();
    setIsPlaying(false);
    stopSliderTimer();
    updateNowPlayingInfo();
    post(updateDownloadPlaybackTime);
}

void AppDelegate::playAndPublish()
{
    if (!resumePlayer())
        return;
    setIsPlaying(true);
    startSliderTimer();
    updateNowPlayingInfo();
    post(updateDownloadPlaybackTime);
}

bool AppDelegate::resumePlayer()
{
    if (!avPlayer)
        return false;
    const QByteArray device = avPlayer->outputDevice();
    if (outputDevices && !device.isEmpty()) {
        const QList<QByteArray> outputs = outputDevices->outputs();
        if (outputs.isEmpty())
            return false;
        // The system may have ended the stream of the device that went, so a new one is opened.
        if (!outputs.contains(device)) {
            const double time = avPlayer->currentTime();
            if (!replacePlayer(*this, avPlayer->url()))
                return false;
            avPlayer->setCurrentTime(time);
        }
    }
    return avPlayer->play();
}

void AppDelegate::GettingInformation(const Notification& notification)
{
    const auto song = songFor(*this, notification);
    if (!song)
        return;
    indexPlay = song->index;
    if (!replacePlayer(*this, song->url))
        return;
    post(updateDownloadPlaybackTime);
    startSliderTimer();
    updateNowPlayingInfo();
}

// A player that has been replaced has nothing more to say.
void AppDelegate::audioPlayerDidFinishPlaying(AudioPlayer* player, bool)
{
    if (player == avPlayer.get())
        advanceAfterPlaybackEnd();
}

void AppDelegate::audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error)
{
    if (player != avPlayer.get())
        return;
    reportUnplayable(player->url(), error);
    advanceAfterPlaybackEnd();
}

void AppDelegate::advanceAfterPlaybackEnd()
{
    if (playScreen == PlayerScreenMarker::shown) {
        post(nextAction);
        return;
    }
    const qint64 count = PlayQueue::activeList(*this).size();
    if (count == 0)
        return;
    const qint64 next = PlayQueue::wrapped(PlayQueue::nextPosition(currentIndexPath.row, count), count);
    currentIndexPath.row = next;
    if (!isRepeat && next == 0) {
        // The last song has ended: the first is loaded, not played.
        if (avPlayer)
            avPlayer->stop();
        setIsPlaying(false);
        stopSliderTimer();
        updateNowPlayingInfo();
        post(PlaybackNotification::GettingInformation, 0);
        return;
    }
    post(PlaybackNotification::startGettingDownloadSongInformation, next);
}
