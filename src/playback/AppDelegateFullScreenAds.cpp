#include "app/AppDelegate.h"

#include "platform/audio/AudioSession.h"

void AppDelegate::pauseForFullScreenAd()
{
    if (!isPlaying() && !(avPlayer && avPlayer->isPlaying()))
        return;
    wasPlayingBeforeAd = true;
    pauseAndPublish();
}

void AppDelegate::resumeAfterFullScreenAd()
{
    if (!wasPlayingBeforeAd)
        return;
    wasPlayingBeforeAd = false;
    if (!avPlayer)
        return;
    // Playback resumes after an ad even when the session cannot be activated.
    AudioSession::shared().setActive(true);
    playAndPublish();
}
