#include "app/AppDelegate.h"

#include "platform/audio/AudioSession.h"

void AppDelegate::pauseForFullScreenAd(const FullScreenAd* ad)
{
    fullScreenAdsCovering.insert(ad);
    if (!isPlaying() && !(avPlayer && avPlayer->isPlaying()))
        return;
    wasPlayingBeforeAd = true;
    pauseAndPublish();
}

void AppDelegate::resumeAfterFullScreenAd(const FullScreenAd* ad)
{
    // An ad that never covered the app paused nothing; while another still covers it the music
    // waits for that one to close.
    if (!fullScreenAdsCovering.remove(ad) || !fullScreenAdsCovering.isEmpty() || !wasPlayingBeforeAd)
        return;
    wasPlayingBeforeAd = false;
    if (!avPlayer)
        return;
    // Playback resumes after an ad even when the session cannot be activated.
    AudioSession::shared().setActive(true);
    playAndPublish();
}
