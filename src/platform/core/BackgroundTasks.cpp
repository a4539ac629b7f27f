#include "platform/core/BackgroundTasks.h"

#include <QThreadPool>

namespace {
// Priorities on the shared pool.
constexpr int userInitiatedPriority = 0;
constexpr int utilityPriority = -1;

BackgroundRunner runnerAt(int priority)
{
    return [priority](std::function<void()> task) { QThreadPool::globalInstance()->start(std::move(task), priority); };
}
} // namespace

BackgroundRunner userInitiatedRunner()
{
    return runnerAt(userInitiatedPriority);
}

BackgroundRunner utilityRunner()
{
    return runnerAt(utilityPriority);
}
