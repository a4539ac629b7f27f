#include "platform/core/ApplicationStateMonitor.h"
#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <variant>

namespace AN = ApplicationNotification;

TEST(ApplicationStateMonitor, MapsStateChangesToLifecycleNotifications)
{
    struct Case {
        Qt::ApplicationState from, to;
        QStringList expected;
    };
    const Case cases[] = {
        { Qt::ApplicationInactive, Qt::ApplicationActive, { AN::didBecomeActive } },
        { Qt::ApplicationActive, Qt::ApplicationInactive, { AN::willResignActive } },
        { Qt::ApplicationActive, Qt::ApplicationHidden, { AN::willResignActive } },
        { Qt::ApplicationHidden, Qt::ApplicationInactive, { AN::willEnterForeground } },
        { Qt::ApplicationSuspended, Qt::ApplicationActive, { AN::willEnterForeground, AN::didBecomeActive } },
        { Qt::ApplicationHidden, Qt::ApplicationSuspended, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationStateMonitor::notificationsFor(c.from, c.to), c.expected) << c.from << "->" << c.to;
}

namespace {
// What the monitor is told: the state Qt reports, the window's visibility, or a system alert
// shown (true) or closed (false).
using Input = std::variant<Qt::ApplicationState, QWindow::Visibility, bool>;

struct Step {
    Input input;
    QStringList posted;
};

struct Case {
    const char* name;
    QList<Step> steps;
};

// Records the lifecycle notifications posted while it lives.
class PostedNotifications {
public:
    PostedNotifications()
    {
        for (const QString& name : { AN::didBecomeActive, AN::willResignActive, AN::willEnterForeground })
            observers_ << center().addObserver(name, [this](const Notification& n) { posted << n.name; });
    }
    ~PostedNotifications()
    {
        for (const auto id : observers_)
            center().removeObserver(id);
    }

    QStringList takeAll() { return std::exchange(posted, {}); }

    QStringList posted;

private:
    static NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
    QList<NotificationCenter::ObserverId> observers_;
};

// Each case starts from an inactive app whose window is shown.
void run(const Case& c)
{
    SCOPED_TRACE(c.name);
    ApplicationStateMonitor monitor;
    monitor.setApplicationState(Qt::ApplicationInactive);
    monitor.setWindowVisibility(QWindow::Windowed);
    PostedNotifications notifications;
    int index = 0;
    for (const Step& step : c.steps) {
        if (const auto* state = std::get_if<Qt::ApplicationState>(&step.input))
            monitor.setApplicationState(*state);
        else if (const auto* visibility = std::get_if<QWindow::Visibility>(&step.input))
            monitor.setWindowVisibility(*visibility);
        else
            monitor.setSystemAlertShown(std::get<bool>(step.input));
        EXPECT_EQ(notifications.takeAll(), step.posted) << "step " << index;
        ++index;
    }
}
} // namespace

// On the desktop Qt reports only active (the app's window has the focus) and inactive; the window
// being minimized or hidden is the trip to the background. Minimize and restore run the
// foreground sequence once, in whatever order the focus and the window's state change.
TEST(ApplicationStateMonitor, AMinimizedOrHiddenWindowIsTheBackground)
{
    const Case cases[] = {
        { "focus leaves, then the window is minimized; it is restored, then gets the focus",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { Qt::ApplicationInactive, { AN::willResignActive } },
                { QWindow::Minimized, {} }, { QWindow::Windowed, { AN::willEnterForeground } },
                { Qt::ApplicationActive, { AN::didBecomeActive } } } },
        { "minimized while it has the focus; the focus comes back before the window does",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { QWindow::Minimized, { AN::willResignActive } },
                { Qt::ApplicationInactive, {} }, { Qt::ApplicationActive, {} },
                { QWindow::Maximized, { AN::willEnterForeground, AN::didBecomeActive } } } },
        { "hidden and shown again",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { QWindow::Hidden, { AN::willResignActive } },
                { QWindow::FullScreen, { AN::willEnterForeground, AN::didBecomeActive } } } },
        { "the focus goes to another window and comes back: no trip to the background",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { Qt::ApplicationInactive, { AN::willResignActive } },
                { Qt::ApplicationActive, { AN::didBecomeActive } } } },
        { "maximized and back to a window: still in front",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { QWindow::Maximized, {} },
                { QWindow::Windowed, {} } } },
        { "minimized while inactive; restored without the focus",
            { { QWindow::Minimized, {} }, { QWindow::Windowed, { AN::willEnterForeground } } } },
    };
    for (const Case& c : cases)
        run(c);
}

// A system alert over the active app makes it inactive while it shows: a blip without a trip to
// the background.
TEST(ApplicationStateMonitor, SystemAlertMakesTheActiveAppInactiveWhileItShows)
{
    const Case cases[] = {
        { "a blip",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { true, { AN::willResignActive } },
                { false, { AN::didBecomeActive } } } },
        { "to the background under the alert, back after it closed",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { true, { AN::willResignActive } },
                { Qt::ApplicationHidden, {} }, { false, {} },
                { Qt::ApplicationActive, { AN::willEnterForeground, AN::didBecomeActive } } } },
        { "minimized under the alert, restored after it closed",
            { { Qt::ApplicationActive, { AN::didBecomeActive } }, { true, { AN::willResignActive } },
                { QWindow::Minimized, {} }, { false, {} },
                { QWindow::Windowed, { AN::willEnterForeground, AN::didBecomeActive } } } },
        { "shown while inactive, the app stays inactive until it closes",
            { { true, {} }, { Qt::ApplicationActive, {} }, { false, { AN::didBecomeActive } } } },
    };
    for (const Case& c : cases)
        run(c);
}

// The monitor follows the window it watches as the window's state changes. (The offscreen
// platform may activate the window meanwhile; only the returns to the foreground are counted.)
TEST(ApplicationStateMonitor, FollowsTheWatchedWindow)
{
    QWindow window;
    window.resize(200, 200);
    window.show();
    ApplicationStateMonitor monitor;
    monitor.watchWindow(&window);
    PostedNotifications notifications;
    const auto returns = [&] {
        QCoreApplication::processEvents();
        return notifications.takeAll().count(AN::willEnterForeground);
    };

    window.showMinimized();
    EXPECT_EQ(returns(), 0);
    window.showNormal();
    EXPECT_EQ(returns(), 1);
    window.hide();
    EXPECT_EQ(returns(), 0);
    window.show();
    EXPECT_EQ(returns(), 1);
}
