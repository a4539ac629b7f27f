#include "platform/core/Scheduler.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ManualScheduler, RunsDueTasksInOrderAndMovesTheClock)
{
    ManualClock clock;
    const QDateTime start = clock.now();
    ManualScheduler scheduler(&clock);
    QStringList ran;
    scheduler.schedule(2s, [&] { ran << QStringLiteral("2s@%1").arg(start.msecsTo(clock.now())); });
    scheduler.schedule(1s, [&] { ran << QStringLiteral("1s@%1").arg(start.msecsTo(clock.now())); });
    const auto cancelled = scheduler.schedule(500ms, [&] { ran << "cancelled"; });
    scheduler.cancel(cancelled);

    scheduler.advance(1500ms);
    EXPECT_EQ(ran, QStringList({ "1s@1000" }));
    scheduler.advance(1s);
    EXPECT_EQ(ran, QStringList({ "1s@1000", "2s@2000" }));
    EXPECT_EQ(start.msecsTo(clock.now()), 2500);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(ManualScheduler, RepeatingTaskRunsEachIntervalUntilItCancelsItself)
{
    ManualScheduler scheduler;
    int ticks = 0;
    Scheduler::TaskId id = 0;
    id = scheduler.scheduleRepeating(250ms, [&] {
        if (++ticks == 3)
            scheduler.cancel(id);
    });
    scheduler.advance(10s);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(scheduler.isScheduled(id));
}

TEST(ManualScheduler, TaskScheduledFromATaskRunsInTheSameAdvanceWhenDue)
{
    ManualScheduler scheduler;
    QStringList ran;
    scheduler.schedule(1s, [&] {
        ran << "outer";
        scheduler.schedule(1s, [&] { ran << "inner"; });
    });
    scheduler.advance(2s);
    EXPECT_EQ(ran, QStringList({ "outer", "inner" }));
}
