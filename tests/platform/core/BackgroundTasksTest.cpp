#include "platform/core/BackgroundTasks.h"

#include <QMutex>
#include <QStringList>
#include <QThreadPool>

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
