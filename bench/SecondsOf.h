#pragma once

#include <QElapsedTimer>

#include <functional>

// Wall-clock seconds that `work` takes.
inline double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}
