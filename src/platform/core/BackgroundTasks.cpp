#include "platform/core/BackgroundTasks.h"

#include <QList>
#include <QMutex>
#include <QThreadPool>

namespace {
// Priorities on the shared pool.
constexpr int userInitiatedPriority = 0;
constexpr int utilityPriority = -1;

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
