#pragma once

#include <QList>

#include <functional>
#include <optional>

// The commands that the desktop's media keys and media controls send to the app. The app adds
// handlers; the MPRIS service (or a test) dispatches. Main thread only.
class RemoteCommandCenter {
public:
    enum class Command { Play, Pause, NextTrack, PreviousTrack, ChangePlaybackPosition };
    enum class Status { Success = 0, CommandFailed = 200 };

    struct Event {
        Command command;
        // Seconds; set for ChangePlaybackPosition only.
        std::optional<double> positionTime;
    };
    using Handler = std::function<Status(const Event&)>;

    static RemoteCommandCenter& shared();
    // Installs `center` as the shared one (nullptr restores the default). Not owned.
    static void setShared(RemoteCommandCenter* center);

    void addTarget(Command command, Handler handler);
    [[nodiscard]] bool hasTarget(Command command) const;
    // Runs the command's handlers in the order they were added and answers the last one's
    // status; CommandFailed when it has none.
    Status dispatch(const Event& event) const;

private:
    struct Target {
        Command command;
        Handler handler;
    };
    QList<Target> targets_;
};
