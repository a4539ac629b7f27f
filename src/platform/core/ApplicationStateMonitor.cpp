#include "platform/core/ApplicationStateMonitor.h"

#include "platform/core/NotificationCenter.h"

#include <QGuiApplication>

ApplicationStateMonitor::ApplicationStateMonitor(QObject* parent)
    : QObject(parent)
    , state_(QGuiApplication::applicationState())
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState to) {
        const QStringList names = notificationsFor(state_, to);
        state_ = to;
        for (const QString& name : names)
            NotificationCenter::defaultCenter().post(name);
    });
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
