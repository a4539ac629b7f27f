/*
 * Routes the shared clock, and its replacement, through ReplaceableShared parameterised with
 * SystemClock.
 */
#include "platform/Clock.h"

#include "platform/ReplaceableShared.h"

Clock& Clock::shared()
{
    return ReplaceableShared<Clock, SystemClock>::get();
}

void Clock::setShared(Clock* clock)
{
    ReplaceableShared<Clock, SystemClock>::replace(clock);
}
