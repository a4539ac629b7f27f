#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <functional>

// Runs work off the main thread and hands its results back to it. Tests replace the runner to
// decide when each load's scan runs.
using BackgroundRunner = std::function<void(std::function<void()>)>;

[[nodiscard]] BackgroundRunner userInitiatedRunner();
// Behind the user-initiated work.
[[nodiscard]] BackgroundRunner utilityRunner();

// While held, work handed to the runners above waits; releasing starts it all. The app holds it until its first frame
// is on screen: the first screen's work (a scan of the library, which loads FFmpeg) would otherwise compete with
// drawing it.
void holdBackgroundWork();
void releaseBackgroundWork();

// Work that follows the transfer server's, which no one waits for on screen: on a thread of its own
// at the nice value of the server's threads, so that it never takes the processor from them.
[[nodiscard]] BackgroundRunner backgroundPriorityRunner();

// Calls `publish` on the main thread if `receiver` still exists then.
template <typename Receiver, typename Publish>
void publishOnMainThread(const QPointer<Receiver>& receiver, Publish publish)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver, publish = std::move(publish)]() mutable {
            if (receiver)
                publish(*receiver);
        },
        Qt::QueuedConnection);
}
