#pragma once

#include <QObject>
#include <QStringList>

// Turns the application's state changes into the lifecycle notifications the app observes.
namespace ApplicationNotification {
inline const QString didBecomeActive = QStringLiteral("ApplicationDidBecomeActive");
inline const QString willResignActive = QStringLiteral("ApplicationWillResignActive");
inline const QString willEnterForeground = QStringLiteral("ApplicationWillEnterForeground");
} // namespace ApplicationNotification

class ApplicationStateMonitor : public QObject {
    Q_OBJECT
public:
    explicit ApplicationStateMonitor(QObject* parent = nullptr);

    // The notifications, in posting order, for a change from one state to another.
    [[nodiscard]] static QStringList notificationsFor(Qt::ApplicationState from, Qt::ApplicationState to);

private:
    Qt::ApplicationState state_;
};
