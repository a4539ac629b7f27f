#pragma once

#include "platform/core/BackgroundTasks.h"

#include <QCoreApplication>
#include <QList>

// Holds each background task until the test runs it; running one on the main thread publishes
// its result.
struct HeldLoads {
    BackgroundRunner runner()
    {
        return [this](std::function<void()> task) { tasks.append(std::move(task)); };
    }
    void run(int index)
    {
        tasks[index]();
        QCoreApplication::processEvents();
    }
    QList<std::function<void()>> tasks;
};
