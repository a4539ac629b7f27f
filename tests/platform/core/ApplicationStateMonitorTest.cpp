#include "platform/core/ApplicationStateMonitor.h"
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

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

// A system alert over the active app makes it inactive while it shows: a blip without a trip to
// the background. Each step is the reported state or the alert shown or closed.
TEST(ApplicationStateMonitor, SystemAlertMakesTheActiveAppInactiveWhileItShows)
{
    struct Step {
        std::optional<Qt::ApplicationState> state;
        bool alert = false;
        QStringList posted;
    };
    const struct {
        const char* name;
        QList<Step> steps;
    } cases[] = {
        { "a blip",
            { { Qt::ApplicationActive, false, { AN::didBecomeActive } }, { {}, true, { AN::willResignActive } },
                { {}, false, { AN::didBecomeActive } } } },
        { "to the background under the alert, back after it closed",
            { { Qt::ApplicationActive, false, { AN::didBecomeActive } }, { {}, true, { AN::willResignActive } },
                { Qt::ApplicationHidden, true, {} }, { {}, false, {} },
                { Qt::ApplicationActive, false, { AN::willEnterForeground, AN::didBecomeActive } } } },
        { "shown while inactive, the app stays inactive until it closes",
            { { Qt::ApplicationInactive, false, {} }, { {}, true, {} }, { Qt::ApplicationActive, true, {} },
                { {}, false, { AN::didBecomeActive } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationStateMonitor monitor;
        monitor.setApplicationState(Qt::ApplicationInactive);
        QStringList posted;
        auto& center = NotificationCenter::defaultCenter();
        QList<NotificationCenter::ObserverId> observers;
        for (const QString& name : { AN::didBecomeActive, AN::willResignActive, AN::willEnterForeground })
            observers << center.addObserver(name, [&posted](const Notification& n) { posted << n.name; });
        for (const Step& step : c.steps) {
            posted.clear();
            if (step.state)
                monitor.setApplicationState(*step.state);
            else
                monitor.setSystemAlertShown(step.alert);
            EXPECT_EQ(posted, step.posted);
        }
        for (const auto id : observers)
            center.removeObserver(id);
    }
}
