/*
 * Filters the window's key presses. A plain Return, Enter or Space, with focus on an item that has
 * a clicked() signal, emits that signal and is consumed. Any other key or item passes on.
 */
#include "ui/ControlKeys.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
bool isPressKey(const QKeyEvent& key)
{
    const bool pressKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
    // The keypad modifier is ignored so keypad Enter counts, but any other modifier lets the key
    // through.
    return pressKey && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

ControlKeys::ControlKeys(QQuickWindow& window)
    : QObject(&window)
    , window_(window)
{
    window.installEventFilter(this);
}

bool ControlKeys::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    QQuickItem* control = window_.activeFocusItem();
    if (!isPressKey(key) || !control)
        return false;
    const QMetaObject* meta = control->metaObject();
    const int clicked = meta->indexOfSignal("clicked()");
    if (clicked < 0)
        return false;
    // A key held down presses once.
    if (!key.isAutoRepeat())
        meta->method(clicked).invoke(control);
    // Auto-repeats are consumed too, so they never reach the item.
    return true;
}
