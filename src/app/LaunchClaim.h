#pragma once

#include <QList>
#include <QUrl>

#include <chrono>

class InstanceLock;
class OpenUrlChannel;

// What a launch is to do: run the home's app, or leave it to the app already running there.
enum class LaunchRole {
    RunApp, // this process holds the home's lock and listens for later launches
    HandedOff, // the running app took the URLs and comes to the front
    NoAnswer, // another process holds the lock but took nothing within the patience given
};

// Takes the home's lock and listens on `channel`, or hands `urls` to the app that holds the lock.
// An app that has the lock but does not listen yet (it is starting) or any more (it is quitting)
// is asked again until `patience` runs out; one that quits meanwhile leaves the lock to this launch.
[[nodiscard]] LaunchRole claimHome(
    InstanceLock& lock, OpenUrlChannel& channel, const QList<QUrl>& urls, std::chrono::milliseconds patience);
