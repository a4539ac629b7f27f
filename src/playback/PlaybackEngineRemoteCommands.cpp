#include "playback/PlaybackEngine.h"

#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "platform/mediacontrols/RemoteCommandCenter.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerScreenMarker.h"

using Command = RemoteCommandCenter::Command;
using Event = RemoteCommandCenter::Event;
using Status = RemoteCommandCenter::Status;

namespace {
// Both act whenever a player exists: nothing ever changes its rate from 1.
bool playsAtNormalRate(const PlaybackEngine& engine)
{
    return engine.avPlayer() && engine.avPlayer()->rate() == 1.0F;
}

Status play(PlaybackEngine& engine, const Event&)
{
    if (!playsAtNormalRate(engine) || !engine.resumePlayer())
        return Status::CommandFailed;
    engine.setIsPlaying(true);
    engine.startSliderTimer();
    return Status::Success;
}

Status pause(PlaybackEngine& engine, const Event&)
{
    if (!playsAtNormalRate(engine))
        return Status::CommandFailed;
    engine.pausePlayer();
    engine.setIsPlaying(false);
    return Status::Success;
}

Status changePlaybackPosition(PlaybackEngine& engine, const Event& event)
{
    if (!engine.avPlayer() || !event.positionTime)
        return Status::CommandFailed;
    engine.setCurrentTime(*event.positionTime);
    return Status::Success;
}

Status nextTrack(PlaybackEngine& engine, const Event&)
{
    if (engine.playScreen() == PlayerScreenMarker::shown) {
        emit engine.nextAction();
        return Status::Success;
    }
    const qint64 count = engine.activeList().size();
    if (count == 0)
        return Status::CommandFailed;
    const qint64 next = PlayQueue::nextPosition(engine.currentIndexPath().row, count);
    if (!engine.isRepeat() && PlayQueue::wrapped(next, count) == 0) {
        // Past the last song: the first is loaded, not played.
        engine.setIsPlaying(false);
        engine.setCurrentRow(0);
        engine.GettingInformation(0);
    } else {
        engine.setCurrentRow(next);
        engine.startGettingDownloadSongInformation(PlayQueue::wrapped(next, count));
    }
    return Status::Success;
}

Status previousTrack(PlaybackEngine& engine, const Event&)
{
    if (engine.playScreen() == PlayerScreenMarker::shown) {
        emit engine.previousAction();
        return Status::Success;
    }
    const qint64 count = engine.activeList().size();
    if (count == 0)
        return Status::CommandFailed;
    const qint64 previous
        = PlayQueue::wrapped(PlayQueue::previousPosition(engine.currentIndexPath().row, count), count);
    engine.setCurrentRow(previous);
    if (!engine.isRepeat() && previous == count - 1) {
        // Before the first song: the last is loaded, not played.
        engine.setIsPlaying(false);
        engine.GettingInformation(previous);
    } else {
        engine.startGettingDownloadSongInformation(previous);
    }
    return Status::Success;
}
} // namespace

void PlaybackEngine::setupRemoteCommands()
{
    const QPointer<PlaybackEngine> weak(this);
    const auto target = [weak](Status (*action)(PlaybackEngine&, const Event&)) {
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
        if (!weak || !weak->avPlayer())
            return reading;
        reading.state = weak->isPlaying() ? NowPlayingInfoCenter::PlaybackState::Playing
                                          : NowPlayingInfoCenter::PlaybackState::Paused;
        reading.position = weak->avPlayer()->currentTime();
        return reading;
    });
}
