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
    // Follows the application's state as Qt reports it.
    explicit ApplicationStateMonitor(QObject* parent = nullptr);

    // A change of the state Qt reports.
    void setApplicationState(Qt::ApplicationState state);
    // A system alert over the app leaves it inactive while it shows, as on a phone.
    void setSystemAlertShown(bool shown);

    // The notifications, in posting order, for a change from one state to another.
    [[nodiscard]] static QStringList notificationsFor(Qt::ApplicationState from, Qt::ApplicationState to);

private:
    [[nodiscard]] Qt::ApplicationState effectiveState() const;
    void update(Qt::ApplicationState reported, bool alertShown);

    Qt::ApplicationState reported_;
    bool alertShown_ = false;
};
