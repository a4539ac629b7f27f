#include "app/AppDelegate.h"

#include "platform/AudioSession.h"
#include "playback/PlaybackNotifications.h"

using namespace PlaybackNotification;

void AppDelegate::pauseForFullScreenAd()
{
    if (!isPlaying && !(avPlayer && avPlayer->isPlaying()))
        return;
    wasPlayingBeforeAd = true;
    if (avPlayer)
        avPlayer->pause();
    isPlaying = false;
    stopSliderTimer();
    updateNowPlayingInfo();
    post(updateDownloadPlaybackTime);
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
    avPlayer->play();
    isPlaying = true;
    startSliderTimer();
    updateNowPlayingInfo();
    post(updateDownloadPlaybackTime);
}
