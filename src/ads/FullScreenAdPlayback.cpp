#include "ads/FullScreenAdPlayback.h"

#include "app/AppDelegate.h"

FullScreenAdPlayback& FullScreenAdPlayback::app()
{
    static FullScreenAdPlayback playback {
        [] {
            if (sharedAppDelegate)
                sharedAppDelegate->pauseForFullScreenAd();
        },
        [] {
            if (sharedAppDelegate)
                sharedAppDelegate->resumeAfterFullScreenAd();
        },
    };
    return playback;
}
