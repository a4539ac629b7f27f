/*
 * Maps virtual queue positions onto list indices, and steps them within n × groupCount positions;
 * count must be above zero.
 */
#include "playback/PlayQueue.h"

#include "playback/PlaybackEngine.h"

qint64 PlayQueue::wrapped(qint64 position, qint64 count)
{
    // C++ `%` keeps the sign of `position`, so `count` is added back in before the second `%`. For
    // example, −1 with 5 songs gives (−1 + 5) % 5 = 4, the last song.
    return ((position % count) + count) % count;
}

qint64 PlayQueue::nextPosition(qint64 position, qint64 count)
{
    const qint64 next = position + 1;
    // With 3 songs there are 600 positions, so 599 steps on to 0.
    return next == count * PlaybackEngine::groupCount ? 0 : next;
}

qint64 PlayQueue::previousPosition(qint64 position, qint64 count)
{
    // With 3 songs, position 0 steps back to 599, which wraps to entry 2, the last song.
    return position == 0 ? count * PlaybackEngine::groupCount - 1 : position - 1;
}
