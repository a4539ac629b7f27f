/*
 * Connects the desktop's remote commands to the engine. Each handler is a free function wrapped
 * with a QPointer, so it answers CommandFailed once the engine is gone. Play and pause need a
 * player at rate 1, and seeking needs a player and a position. Next and previous fail only for an
 * empty queue. It also installs the reader the desktop polls for the state and the position.
 */
#include "playback/PlaybackEngine.h"

#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "platform/mediacontrols/RemoteCommandCenter.h"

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
    // Play also fails when the player cannot sound, for example with no output device left.
    if (!playsAtNormalRate(engine) || !engine.playAndPublish())
        return Status::CommandFailed;
    return Status::Success;
}

Status pause(PlaybackEngine& engine, const Event&)
{
    if (!playsAtNormalRate(engine))
        return Status::CommandFailed;
    engine.pauseAndPublish();
    return Status::Success;
}

Status changePlaybackPosition(PlaybackEngine& engine, const Event& event)
{
    // A seek without a position in the event fails.
    if (!engine.avPlayer() || !event.positionTime)
        return Status::CommandFailed;
    engine.setCurrentTime(*event.positionTime);
    return Status::Success;
}

Status nextTrack(PlaybackEngine& engine, const Event&)
{
    return engine.playNext() ? Status::Success : Status::CommandFailed;
}

Status previousTrack(PlaybackEngine& engine, const Event&)
{
    return engine.playPrevious() ? Status::Success : Status::CommandFailed;
}
} // namespace

void PlaybackEngine::setupRemoteCommands()
{
    const QPointer<PlaybackEngine> weak(this);
    // Turns each plain function into a command target that checks the engine is still alive before
    // every call.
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
        // With no engine or no player, the reading stays as default-constructed.
        if (!weak || !weak->avPlayer())
            return reading;
        reading.state = weak->isPlaying() ? NowPlayingInfoCenter::PlaybackState::Playing
                                          : NowPlayingInfoCenter::PlaybackState::Paused;
        reading.position = weak->avPlayer()->currentTime();
        return reading;
    });
}
