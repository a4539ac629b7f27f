#include "platform/core/ApplicationStateMonitor.h"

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
