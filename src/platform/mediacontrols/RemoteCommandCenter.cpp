/*
 * Keeps a list of command and handler pairs that the app registers; dispatching an event runs
 * every handler for its command. The shared instance is held by ReplaceableShared and can be
 * swapped for another.
 */
#include "platform/mediacontrols/RemoteCommandCenter.h"

#include "platform/core/ReplaceableShared.h"

#include <algorithm>

RemoteCommandCenter& RemoteCommandCenter::shared()
{
    return ReplaceableShared<RemoteCommandCenter>::get();
}

void RemoteCommandCenter::setShared(RemoteCommandCenter* center)
{
    ReplaceableShared<RemoteCommandCenter>::replace(center);
}

void RemoteCommandCenter::addTarget(Command command, Handler handler)
{
    // Appending keeps duplicates, so one command may have several handlers, and dispatch runs
    // every one of them.
    targets_.append({ command, std::move(handler) });
}

bool RemoteCommandCenter::hasTarget(Command command) const
{
    return std::any_of(targets_.begin(), targets_.end(), [&](const Target& t) { return t.command == command; });
}

RemoteCommandCenter::Status RemoteCommandCenter::dispatch(const Event& event) const
{
    Status status = Status::CommandFailed;
    // A copy: a handler may add targets while it runs.
    const QList<Target> targets = targets_;
    for (const Target& target : targets) {
        if (target.command == event.command)
            status = target.handler(event);
    }
    return status;
}
