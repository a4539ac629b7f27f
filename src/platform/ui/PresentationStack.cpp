/*
 * Keeps one entry per window, each holding a root screen, the chain of screens presented over it
 * and a key flag that follows the application's focus window. present appends to a chain, dismiss
 * cuts one back, and topMostViewController reads the key window's chain. Windows and screens are
 * held through QPointer, so destroyed ones read as null, and every change emits changed().
 */
#include "platform/ui/PresentationStack.h"

#include "platform/core/ApplicationState.h"

#include <QGuiApplication>
#include <QQmlEngine>

PresentationStack::PresentationStack()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The focus window alone keeps the flag; focus on null or on an unlisted window leaves no
        // entry key, and changed fires even when no flag moved.
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            for (Entry& entry : windows_)
                entry.isKey = focus && entry.window == focus;
            emit changed();
        });
    }
}

PresentationStack& PresentationStack::shared()
{
    // Created once on first use and not destroyed here, so the pointer given to QML stays valid.
    static PresentationStack* stack = new PresentationStack;
    return *stack;
}

PresentationStack* PresentationStack::create(QQmlEngine*, QJSEngine*)
{
    // CppOwnership stops the QML engine from deleting the shared instance it was handed.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void PresentationStack::addWindow(QWindow* window, QObject* rootScreen)
{
    // A null or already listed window is ignored, so each window has at most one entry.
    if (!window || entryFor(window))
        return;
    windows_.append({ window, rootScreen, {} });
    emit changed();
}

void PresentationStack::removeWindow(QWindow* window)
{
    // changed is emitted even when no entry matched.
    windows_.removeIf([window](const Entry& e) { return e.window == window; });
    emit changed();
}

void PresentationStack::setWindowKey(QWindow* window, bool isKey)
{
    if (Entry* entry = entryFor(window); entry && entry->isKey != isKey) {
        entry->isKey = isKey;
        emit changed();
    }
}

void PresentationStack::present(QObject* screen, QObject* over)
{
    // Dead screens are dropped first, so a chain never grows on top of a destroyed screen.
    prune();
    if (!screen)
        return;
    Entry* entry = over ? entryShowing(over) : entryFor(activeKeyWindow());
    // With no key window, or an `over` that no window shows, the first window added takes the
    // screen.
    if (!entry && !windows_.isEmpty())
        entry = &windows_.first();
    if (!entry)
        return;
    entry->presented.append(screen);
    emit changed();
}

void PresentationStack::dismiss(QObject* screen)
{
    for (Entry& entry : windows_) {
        const auto at = entry.presented.indexOf(screen);
        if (at >= 0) {
            // resize keeps only what lies below the screen: dismissing B from [A, B, C] leaves
            // [A].
            entry.presented.resize(at);
            emit changed();
            return;
        }
    }
}

QWindow* PresentationStack::activeKeyWindow() const
{
    for (const Entry& entry : windows_) {
        if (entry.window && entry.isKey)
            return entry.window;
    }
    return nullptr;
}

QWindow* PresentationStack::foregroundActiveWindow() const
{
    if (ApplicationState::current() != Qt::ApplicationActive)
        return nullptr;
    for (const Entry& entry : windows_) {
        if (entry.window && entry.window->isVisible() && entry.window->windowState() != Qt::WindowMinimized)
            return entry.window;
    }
    return nullptr;
}

QObject* PresentationStack::topMostViewController() const
{
    QWindow* key = activeKeyWindow();
    if (!key)
        return nullptr;
    for (const Entry& entry : windows_) {
        if (entry.window != key)
            continue;
        if (!entry.root)
            return nullptr;
        QObject* top = entry.root;
        // Stops at the first destroyed screen, so anything above it is ignored until prune runs.
        for (const QPointer<QObject>& presented : entry.presented) {
            if (!presented)
                break;
            top = presented;
        }
        return top;
    }
    return nullptr;
}

PresentationStack::Entry* PresentationStack::entryFor(const QWindow* window)
{
    for (Entry& entry : windows_) {
        if (window && entry.window == window)
            return &entry;
    }
    return nullptr;
}

PresentationStack::Entry* PresentationStack::entryShowing(const QObject* screen)
{
    for (Entry& entry : windows_) {
        if (entry.root == screen || entry.presented.contains(screen))
            return &entry;
    }
    return nullptr;
}

void PresentationStack::prune()
{
    for (Entry& entry : windows_)
        entry.presented.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
}
