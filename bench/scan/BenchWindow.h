#pragma once

#include <QEvent>
#include <QPointF>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QQuickItem;
class QQuickWindow;

// What the benchmarks that drive the app's window share: the monotonic clock the render thread's
// stamps use, a wait that keeps the events moving, and items found by name.

qint64 monotonicNanoseconds();

// Keeps the events moving until `done` holds; false when it did not within `seconds`.
bool waitFor(const std::function<bool()>& done, int seconds);

// By the visual tree: screens made by loaders are not the QObject children of their window.
QQuickItem* findItem(QQuickItem* item, const QString& objectName);
QQuickItem* findItem(QQuickWindow* window, const char* objectName);

// The frames of a window, stamped on the render thread: when each began to synchronise with the
// scene, and when it was swapped.
class FrameSwaps {
public:
    explicit FrameSwaps(QQuickWindow* window);

    // The swap of the first frame whose synchronisation began at or after `since`; none when it
    // did not come within ten seconds.
    std::optional<qint64> swapAfter(qint64 since);
    [[nodiscard]] qint64 lastSwap() const { return swapped_; }

private:
    std::atomic<qint64> syncStart_ = 0;
    std::atomic<qint64> swappedSync_ = 0;
    std::atomic<qint64> swapped_ = 0;
};

// Sends a press or a release (`type`) of the left mouse button at `point` of the window's scene.
void sendClick(QQuickWindow* window, QPointF point, QEvent::Type type);
