/*
 * Folds three inputs into one effective state: Qt's reported state, the watched window's
 * visibility and a system alert flag. Each setter copies the current inputs, changes one field and
 * hands them to update(). update() compares the effective state before and after the change and
 * posts the resulting lifecycle notifications to the default center. Application and window
 * changes arrive through queued connections, so they take effect on a later pass of the event
 * loop.
 */
#include "platform/core/ApplicationStateMonitor.h"

#include "platform/core/NotificationCenter.h"

#include <QGuiApplication>

ApplicationStateMonitor::ApplicationStateMonitor(QObject* parent)
    : QObject(parent)
    , inputs_ { QGuiApplication::applicationState() }
{
    // Queued: Qt reports a new state before it tells who has the focus, and the observers of the
    // notifications look up the key window.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ApplicationStateMonitor::setApplicationState,
        Qt::QueuedConnection);
}

void ApplicationStateMonitor::watchWindow(QWindow* window)
{
    // Only one window is watched at a time; the previous window's connections to this object are
    // dropped.
    if (window_)
        disconnect(window_, nullptr, this, nullptr);
    window_ = window;
    connect(
        window, &QWindow::visibilityChanged, this, &ApplicationStateMonitor::setWindowVisibility, Qt::QueuedConnection);
    // Applies the current visibility at once rather than waiting for the first change.
    setWindowVisibility(window->visibility());
}

void ApplicationStateMonitor::setApplicationState(Qt::ApplicationState state)
{
    Inputs next = inputs_;
    next.reported = state;
    update(next);
}

void ApplicationStateMonitor::setWindowVisibility(QWindow::Visibility visibility)
{
    Inputs next = inputs_;
    // Every other visibility, such as windowed or full screen, counts as shown.
    next.windowShown = visibility != QWindow::Hidden && visibility != QWindow::Minimized;
    update(next);
}

void ApplicationStateMonitor::setSystemAlertShown(bool shown)
{
    Inputs next = inputs_;
    next.alertShown = shown;
    update(next);
}

Qt::ApplicationState ApplicationStateMonitor::effectiveState(const Inputs& inputs)
{
    if (!inputs.windowShown)
        return Qt::ApplicationHidden;
    // An alert lowers only Active; a hidden or suspended report passes through unchanged.
    if (inputs.alertShown && inputs.reported == Qt::ApplicationActive)
        return Qt::ApplicationInactive;
    return inputs.reported;
}

void ApplicationStateMonitor::update(const Inputs& inputs)
{
    const Qt::ApplicationState from = effectiveState(inputs_);
    inputs_ = inputs;
    // The old state is computed from the stored inputs before they are replaced. When the old and
    // new states are equal, the list is empty and nothing is posted.
    for (const QString& name : notificationsFor(from, effectiveState(inputs_)))
        NotificationCenter::defaultCenter().post(name);
}

QStringList ApplicationStateMonitor::notificationsFor(Qt::ApplicationState from, Qt::ApplicationState to)
{
    const auto inBackground
        = [](Qt::ApplicationState s) { return s == Qt::ApplicationHidden || s == Qt::ApplicationSuspended; };
    QStringList names;
    // From Hidden to Active this gives willEnterForeground, then didBecomeActive. From Active to
    // Hidden it gives only willResignActive.
    if (from == Qt::ApplicationActive && to != Qt::ApplicationActive)
        names << ApplicationNotification::willResignActive;
    if (inBackground(from) && !inBackground(to))
        names << ApplicationNotification::willEnterForeground;
    if (to == Qt::ApplicationActive && from != Qt::ApplicationActive)
        names << ApplicationNotification::didBecomeActive;
    return names;
}
