#include "platform/core/ApplicationStateMonitor.h"

#include "platform/core/NotificationCenter.h"

#include <QGuiApplication>

ApplicationStateMonitor::ApplicationStateMonitor(QObject* parent)
    : QObject(parent)
    , reported_(QGuiApplication::applicationState())
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ApplicationStateMonitor::setApplicationState);
}

void ApplicationStateMonitor::setApplicationState(Qt::ApplicationState state)
{
    update(state, alertShown_);
}

void ApplicationStateMonitor::setSystemAlertShown(bool shown)
{
    update(reported_, shown);
}

Qt::ApplicationState ApplicationStateMonitor::effectiveState() const
{
    return alertShown_ && reported_ == Qt::ApplicationActive ? Qt::ApplicationInactive : reported_;
}

void ApplicationStateMonitor::update(Qt::ApplicationState reported, bool alertShown)
{
    const Qt::ApplicationState from = effectiveState();
    reported_ = reported;
    alertShown_ = alertShown;
    for (const QString& name : notificationsFor(from, effectiveState()))
        NotificationCenter::defaultCenter().post(name);
}

QStringList ApplicationStateMonitor::notificationsFor(Qt::ApplicationState from, Qt::ApplicationState to)
{
    const auto inBackground
        = [](Qt::ApplicationState s) { return s == Qt::ApplicationHidden || s == Qt::ApplicationSuspended; };
    QStringList names;
    if (from == Qt::ApplicationActive && to != Qt::ApplicationActive)
        names << ApplicationNotification::willResignActive;
    if (inBackground(from) && !inBackground(to))
        names << ApplicationNotification::willEnterForeground;
    if (to == Qt::ApplicationActive && from != Qt::ApplicationActive)
        names << ApplicationNotification::didBecomeActive;
    return names;
}
