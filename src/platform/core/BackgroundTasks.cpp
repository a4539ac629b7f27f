#include "platform/core/BackgroundTasks.h"

#include <QThreadPool>

BackgroundRunner userInitiatedRunner()
{
    return [](std::function<void()> task) { QThreadPool::globalInstance()->start(std::move(task)); };
}
