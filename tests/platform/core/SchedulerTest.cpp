/*
 * Tests both Scheduler implementations. ManualScheduler runs tasks only when advance moves its
 * ManualClock. TimerScheduler runs tasks from Qt timers on the event loop. The cases cover order
 * by due time, cancellation before running, a repeating task that cancels itself, a task scheduled
 * from inside a task, and pending tasks dropped with their scheduler.
 */
#include "platform/core/Scheduler.h"
#include "platform/core/Clock.h"

#include <QTest>
#include <QTimer>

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

    // At 1500 ms only the 1 s task is due; it sees the clock at 1000, and the cancelled 500 ms
    // task never runs.
    scheduler.advance(1500ms);
    EXPECT_EQ(ran, QStringList({ "1s@1000" }));
    // The clock reaches 2500, yet the 2 s task sees 2000: each task runs with the clock set to its
    // own due time.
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
    // 10 s at a 250 ms interval would allow 40 ticks; the cancel on the third tick stops it at 750
    // ms.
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
    // The inner task is due at 1 s + 1 s = 2 s, inside this advance, so it runs in the same call.
    scheduler.advance(2s);
    EXPECT_EQ(ran, QStringList({ "outer", "inner" }));
}

// The scheduler the app runs: Qt timers on the main thread's event loop. A task scheduled after
// the others stands for "later": once it has run, anything due before it would have run too.
TEST(TimerScheduler, RunsTasksFromTheEventLoopUntilTheyAreCancelled)
{
    TimerScheduler scheduler;
    QStringList ran;
    const auto once = scheduler.schedule(10ms, [&] { ran << "once"; });
    const auto cancelled = scheduler.schedule(10ms, [&] { ran << "cancelled"; });
    scheduler.cancel(cancelled);
    int ticks = 0;
    Scheduler::TaskId repeating = 0;
    repeating = scheduler.scheduleRepeating(5ms, [&] {
        if (++ticks == 3)
            scheduler.cancel(repeating);
    });
    EXPECT_TRUE(scheduler.isScheduled(once));
    EXPECT_TRUE(scheduler.isScheduled(repeating));
    EXPECT_FALSE(scheduler.isScheduled(cancelled));
    EXPECT_TRUE(ran.isEmpty()) << "tasks wait for the event loop";

    // Waits until the one-shot task has run and the repeating task has cancelled itself after its
    // third tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 3 && !ran.isEmpty(); }));
    EXPECT_FALSE(scheduler.isScheduled(once)) << "a task that ran is done";
    EXPECT_FALSE(scheduler.isScheduled(repeating));
    bool later = false;
    // Scheduled last, so once it runs, anything due before it would have run too.
    scheduler.schedule(30ms, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }));
    EXPECT_EQ(ran, QStringList { "once" });
    EXPECT_EQ(ticks, 3);
}

TEST(TimerScheduler, TasksPendingWhenItGoesNeverRun)
{
    bool ran = false;
    {
        TimerScheduler scheduler;
        scheduler.schedule(5ms, [&] { ran = true; });
        scheduler.scheduleRepeating(5ms, [&] { ran = true; });
    }
    bool later = false;
    QTimer::singleShot(30ms, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }));
    EXPECT_FALSE(ran);
}
