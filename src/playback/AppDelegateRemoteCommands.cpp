/*
 * Connects the desktop's media commands to the playback engine. Each command is a free function
 * wrapped so that a destroyed delegate makes it fail. Next and previous leave the step to the
 * player screen when it is shown; otherwise they post a start or load notification for the
 * neighbouring song. A player reader lets the now-playing center poll state and position between
 * updates.
 */
#include "app/AppDelegate.h"

#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "platform/mediacontrols/RemoteCommandCenter.h"
#include "playback/PlayQueue.h"
#include "playback/PlaybackNotifications.h"
#include "playback/PlayerScreenMarker.h"

using namespace PlaybackNotification;
using Command = RemoteCommandCenter::Command;
using Event = RemoteCommandCenter::Event;
using Status = RemoteCommandCenter::Status;

namespace {
// Both act whenever a player exists: nothing ever changes its rate from 1.
bool playsAtNormalRate(const AppDelegate& delegate)
{
    return delegate.avPlayer && delegate.avPlayer->rate() == 1.0F;
}

Status play(AppDelegate& delegate, const Event&)
{
    // resumePlayer may rebuild the player when its output device has gone; on failure the playing
    // flag is left as it was.
    if (!playsAtNormalRate(delegate) || !delegate.resumePlayer())
        return Status::CommandFailed;
    delegate.setIsPlaying(true);
    delegate.startSliderTimer();
    return Status::Success;
}

Status pause(AppDelegate& delegate, const Event&)
{
    if (!playsAtNormalRate(delegate))
        return Status::CommandFailed;
    delegate.avPlayer->pause();
    delegate.setIsPlaying(false);
    return Status::Success;
}

Status changePlaybackPosition(AppDelegate& delegate, const Event& event)
{
    // Seeking needs a player and a position in the event; the playing flag is not touched.
    if (!delegate.avPlayer || !event.positionTime)
        return Status::CommandFailed;
    delegate.avPlayer->setCurrentTime(*event.positionTime);
    return Status::Success;
}

Status nextTrack(AppDelegate& delegate, const Event&)
{
    // When the player screen is shown it takes the step through nextAction, and the queue position
    // here is left alone.
    if (delegate.playScreen == PlayerScreenMarker::shown) {
        post(nextAction);
        return Status::Success;
    }
    const qint64 count = PlayQueue::activeList(delegate).size();
    // An empty queue makes the command fail rather than post anything.
    if (count == 0)
        return Status::CommandFailed;
    const qint64 next = PlayQueue::nextPosition(delegate.currentIndexPath.row, count);
    if (!delegate.isRepeat && PlayQueue::wrapped(next, count) == 0) {
        // Past the last song: the first is loaded, not played.
        delegate.setIsPlaying(false);
        // The row is reset to 0, so the following next or previous counts from the first song.
        delegate.currentIndexPath.row = 0;
        post(GettingInformation, 0);
    } else {
        delegate.currentIndexPath.row = next;
        post(startGettingDownloadSongInformation, PlayQueue::wrapped(next, count));
    }
    return Status::Success;
}

Status previousTrack(AppDelegate& delegate, const Event&)
{
    if (delegate.playScreen == PlayerScreenMarker::shown) {
        post(previousAction);
        return Status::Success;
    }
    const qint64 count = PlayQueue::activeList(delegate).size();
    if (count == 0)
        return Status::CommandFailed;
    const qint64 previous
        = PlayQueue::wrapped(PlayQueue::previousPosition(delegate.currentIndexPath.row, count), count);
    delegate.currentIndexPath.row = previous;
    // Without repeat, landing on the last song loads it paused; with repeat the same step starts
    // it.
    if (!delegate.isRepeat && previous == count - 1) {
        // Before the first song: the last is loaded, not played.
        delegate.setIsPlaying(false);
        post(GettingInformation, previous);
    } else {
        post(startGettingDownloadSongInformation, previous);
    }
    return Status::Success;
}
} // namespace

void AppDelegate::setupRemoteCommands()
{
    const QPointer<AppDelegate> weak(this);
    // target wraps each function in a handler that holds the delegate weakly, so a command
    // arriving after the delegate is gone reports CommandFailed instead of acting.
    const auto target = [weak](Status (*action)(AppDelegate&, const Event&)) {
        return [weak, action](const Event& event) { return weak ? action(*weak, event) : Status::CommandFailed; };
    };
    auto& center = RemoteCommandCenter::shared();
    center.addTarget(Command::Play, target(play));
    center.addTarget(Command::Pause, target(pause));
    center.addTarget(Command::NextTrack, target(nextTrack));
    center.addTarget(Command::ChangePlaybackPosition, target(changePlaybackPosition));
    center.addTarget(Command::PreviousTrack, target(previousTrack));

    // Between updates the desktop reads the engine's playing flag, as every screen does, and the
    // position from the player itself.
    NowPlayingInfoCenter::defaultCenter().setPlayerReader([weak] {
        NowPlayingInfoCenter::PlayerReading reading;
        // With no delegate or no player, the reading stays default-constructed.
        if (!weak || !weak->avPlayer)
            return reading;
        reading.state = weak->isPlaying() ? NowPlayingInfoCenter::PlaybackState::Playing
                                          : NowPlayingInfoCenter::PlaybackState::Paused;
        reading.position = weak->avPlayer->currentTime();
        return reading;
    });
}
