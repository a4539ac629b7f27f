#include "platform/core/BackgroundTasks.h"

#include <QList>
#include <QMutex>
#include <QThreadPool>

#include <sys/resource.h>

namespace {
// Priorities on the shared pool.
constexpr int userInitiatedPriority = 0;
constexpr int utilityPriority = -1;
// The nice value of background work, the transfer server's among it.
constexpr int backgroundNice = 10;

struct HeldTask {
    std::function<void()> task;
    int priority;
};

QMutex mutex;
bool held = false;
QList<HeldTask> heldTasks;

BackgroundRunner runnerAt(int priority)
{
    return [priority](std::function<void()> task) {
        QMutexLocker lock(&mutex);
        if (held)
            heldTasks.append({ std::move(task), priority });
        else
            QThreadPool::globalInstance()->start(std::move(task), priority);
    };
}
} // namespace

void holdBackgroundWork()
{
    QMutexLocker lock(&mutex);
    held = true;
}

void releaseBackgroundWork()
{
    QMutexLocker lock(&mutex);
    held = false;
    for (HeldTask& waiting : heldTasks)
        QThreadPool::globalInstance()->start(std::move(waiting.task), waiting.priority);
    heldTasks.clear();
}

BackgroundRunner userInitiatedRunner()
{
    return runnerAt(userInitiatedPriority);
}

BackgroundRunner utilityRunner()
{
    return runnerAt(utilityPriority);
}

BackgroundRunner backgroundPriorityRunner()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return [](std::function<void()> task) {
        pool->start([task = std::move(task)] {
            // A thread's nice value only ever rises here, so it is set again before each task.
            ::setpriority(PRIO_PROCESS, 0, backgroundNice);
            task();
        });
    };
}
