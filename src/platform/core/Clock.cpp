/*
 * Keeps the shared clock in ReplaceableShared, which is parameterised with Clock and SystemClock.
 */
#include "platform/core/Clock.h"

#include "platform/core/ReplaceableShared.h"

Clock& Clock::shared()
{
    return ReplaceableShared<Clock, SystemClock>::get();
}

void Clock::setShared(Clock* clock)
{
    ReplaceableShared<Clock, SystemClock>::replace(clock);
}
