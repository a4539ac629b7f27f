#include "ads/FullScreenAdPlayback.h"

#include "app/AppDelegate.h"

FullScreenAdPlayback& FullScreenAdPlayback::app()
{
    static FullScreenAdPlayback playback {
        [](const FullScreenAd* ad) {
            if (sharedAppDelegate)
                sharedAppDelegate->pauseForFullScreenAd(ad);
        },
        [](const FullScreenAd* ad) {
            if (sharedAppDelegate)
                sharedAppDelegate->resumeAfterFullScreenAd(ad);
        },
    };
    return playback;
}
