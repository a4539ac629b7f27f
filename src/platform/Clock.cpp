#include "platform/Clock.h"

namespace {
Clock* installed = nullptr;
}

Clock& Clock::shared()
{
    static SystemClock system;
    return installed ? *installed : system;
}

void Clock::setShared(Clock* clock)
{
    installed = clock;
}
