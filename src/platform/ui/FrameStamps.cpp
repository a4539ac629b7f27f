#include "platform/ui/FrameStamps.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QQuickWindow>
#include <QSet>

#include <cstdio>
#include <ctime>

namespace {
bool enabled()
{
    static const bool on = qEnvironmentVariableIsSet("TUNEVALE_FRAME_STAMPS");
    return on;
}

// A milestone waits for a synchronisation of the scene begun after it was reached: the frame
// swapped after that one shows it. The frame being rendered when it is reached may not.
struct Pending {
    QByteArray milestone;
    bool synchronized = false;
};

// The render thread reads and writes the pending milestones while the main thread adds to them.
QMutex mutex;
QList<Pending> pending;
QSet<QByteArray> reached;
QPointer<QQuickWindow> watched;

void stampSwappedFrame()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
    QMutexLocker lock(&mutex);
    for (auto it = pending.begin(); it != pending.end();) {
        if (!it->synchronized) {
            ++it;
            continue;
        }
        std::fprintf(stderr, "frame stamp: %s %lld\n", it->milestone.constData(), nanoseconds);
        it = pending.erase(it);
    }
    std::fflush(stderr);
}
} // namespace

namespace FrameStamps {
void watch(QQuickWindow* window)
{
    if (!enabled() || watched)
        return;
    watched = window;
    reached.insert("first frame");
    {
        QMutexLocker lock(&mutex);
        pending.append({ "first frame", true });
    }
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [] {
            QMutexLocker lock(&mutex);
            for (Pending& milestone : pending)
                milestone.synchronized = true;
        },
        Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, stampSwappedFrame, Qt::DirectConnection);
}

void reach(const char* milestone)
{
    if (!watched || reached.contains(milestone))
        return;
    reached.insert(milestone);
    {
        QMutexLocker lock(&mutex);
        pending.append({ milestone, false });
    }
    watched->update();
}
} // namespace FrameStamps
