/*
 * Tests the runners from BackgroundTasks. Work given to the user-initiated and utility runners
 * while work is held waits for the release, and runs at once afterwards. Work on the
 * background-priority runner sees a process nice value of 10. RanTasks records task names under a
 * mutex because tasks run on other threads.
 */
#include "platform/core/BackgroundTasks.h"

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <sys/resource.h>

#include <optional>

#include <gtest/gtest.h>

namespace {
class RanTasks {
public:
    std::function<void()> task(const QString& name)
    {
        return [this, name] {
            QMutexLocker lock(&mutex_);
            names_.append(name);
        };
    }
    QStringList names()
    {
        // Waits for the global pool to go idle before reading; the names are sorted because pool
        // threads may finish in any order.
        QThreadPool::globalInstance()->waitForDone();
        QMutexLocker lock(&mutex_);
        QStringList sorted = names_;
        sorted.sort();
        return sorted;
    }

private:
    QMutex mutex_;
    QStringList names_;
};
} // namespace

TEST(BackgroundWork, HeldWorkWaitsForTheReleaseThenWorkRunsAtOnce)
{
    RanTasks ran;
    holdBackgroundWork();
    userInitiatedRunner()(ran.task(QStringLiteral("scan")));
    utilityRunner()(ran.task(QStringLiteral("artwork")));
    EXPECT_EQ(ran.names(), QStringList());

    releaseBackgroundWork();
    EXPECT_EQ(ran.names(), QStringList({ "artwork", "scan" }));
    userInitiatedRunner()(ran.task(QStringLiteral("later")));
    EXPECT_EQ(ran.names(), QStringList({ "artwork", "later", "scan" }));
}

TEST(BackgroundWork, BackgroundPriorityWorkRunsAtTheServersNiceValue)
{
    QMutex mutex;
    std::optional<int> nice;
    backgroundPriorityRunner()([&] {
        const int value = ::getpriority(PRIO_PROCESS, 0);
        QMutexLocker lock(&mutex);
        nice = value;
    });
    // Polls up to 2000 times with 1 ms sleeps, about two seconds, unlocking before each sleep so
    // the task can take the mutex.
    for (int i = 0; i < 2000; ++i) {
        QMutexLocker lock(&mutex);
        if (nice)
            break;
        lock.unlock();
        QThread::msleep(1);
    }
    QMutexLocker lock(&mutex);
    EXPECT_EQ(nice, 10);
}
