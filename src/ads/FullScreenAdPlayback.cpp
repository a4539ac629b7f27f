/*
 * Holds the process-wide ad playback hooks, which stay empty until something assigns them.
 */
#include "ads/FullScreenAdPlayback.h"

FullScreenAdPlayback& FullScreenAdPlayback::app()
{
    static FullScreenAdPlayback playback;
    return playback;
}
