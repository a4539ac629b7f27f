/*
 * Provides the shared tools for benchmarks that drive a Qt Quick window: a monotonic nanosecond
 * clock, a wait that keeps processing events, a depth-first search of the visual tree by object
 * name, per-frame render-thread stamps, and synthetic left-button events. FrameSwaps records
 * sync-start and swap times through direct connections, and swapAfter polls those stamps through
 * waitFor.
 */
#include "BenchWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <ctime>

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

bool waitFor(const std::function<bool()>& done, int seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The limit is in milliseconds, for example 10 seconds gives 10000. Because done() is
        // checked before the clock, a condition that already holds returns true at once.
        if (timer.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

QQuickItem* findItem(QQuickItem* item, const QString& objectName)
{
    // The search is preorder, so the item itself is tried before its children and the first match
    // wins.
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem* findItem(QQuickWindow* window, const char* objectName)
{
    return findItem(window->contentItem(), QString::fromLatin1(objectName));
}

FrameSwaps::FrameSwaps(QQuickWindow* window)
{
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window, [this] { syncStart_ = monotonicNanoseconds(); },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            // The swap first: whoever sees this frame's sync sees its swap too.
            swapped_ = monotonicNanoseconds();
            swappedSync_ = syncStart_.load();
        },
        Qt::DirectConnection);
}

std::optional<qint64> FrameSwaps::swapAfter(qint64 since)
{
    // The render thread writes these atomics, and the lambda reads them between event passes.
    if (!waitFor([this, since] { return swappedSync_ >= since; }, 10))
        return std::nullopt;
    return swapped_.load();
}

void sendClick(QQuickWindow* window, QPointF point, QEvent::Type type)
{
    // A press reports the left button as held, while a release reports no button held.
    QMouseEvent event(type, point, point, window->mapToGlobal(point), Qt::LeftButton,
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}
