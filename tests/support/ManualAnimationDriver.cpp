#include "support/ManualAnimationDriver.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
constexpr int frameMilliseconds = 16;
} // namespace

ManualAnimationDriver::ManualAnimationDriver()
{
    install();
    heartbeat_.start();
}

ManualAnimationDriver::~ManualAnimationDriver()
{
    heartbeat_.stop();
    uninstall();
}

void ManualAnimationDriver::advanceBy(int milliseconds)
{
    // An animation asked to run registers with the animation timer on one turn of the event loop
    // and starts it on the next.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (int left = milliseconds; left > 0; left -= frameMilliseconds) {
        now_ += std::min(left, frameMilliseconds);
        advance();
        QCoreApplication::processEvents();
    }
}
