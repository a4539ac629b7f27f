#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWindow>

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

    // Follows the app's window too: a desktop reports only active and inactive, so the app is in
    // the background while its window is minimized or hidden, and comes back to the foreground
    // when it is shown again. Losing the focus to another window is no trip to the background.
    void watchWindow(QWindow* window);

    // A change of the state Qt reports.
    void setApplicationState(Qt::ApplicationState state);
    // A change of the watched window's visibility.
    void setWindowVisibility(QWindow::Visibility visibility);
    // A system alert over the app leaves it inactive while it shows, as on a phone.
    void setSystemAlertShown(bool shown);

    // The notifications, in posting order, for a change from one state to another.
    [[nodiscard]] static QStringList notificationsFor(Qt::ApplicationState from, Qt::ApplicationState to);

private:
    struct Inputs {
        Qt::ApplicationState reported;
        bool windowShown = true;
        bool alertShown = false;
    };

    [[nodiscard]] static Qt::ApplicationState effectiveState(const Inputs& inputs);
    void update(const Inputs& inputs);

    Inputs inputs_;
    QPointer<QWindow> window_;
};
