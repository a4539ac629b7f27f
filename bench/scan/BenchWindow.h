#pragma once

#include <QString>

#include <functional>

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
