#include "playback/PlaybackEngine.h"

#include "platform/audio/AudioSession.h"

void PlaybackEngine::pauseForFullScreenAd(const FullScreenAd* ad)
{
    fullScreenAdsCovering_.insert(ad);
    if (!isPlaying_ && !(avPlayer_ && avPlayer_->isPlaying()))
        return;
    wasPlayingBeforeAd_ = true;
    pauseAndPublish();
}

void PlaybackEngine::resumeAfterFullScreenAd(const FullScreenAd* ad)
{
    // An ad that never covered the app paused nothing; while another still covers it the music
    // waits for that one to close.
    if (!fullScreenAdsCovering_.remove(ad) || !fullScreenAdsCovering_.isEmpty() || !wasPlayingBeforeAd_)
        return;
    wasPlayingBeforeAd_ = false;
    if (!avPlayer_)
        return;
    // Playback resumes after an ad even when the session cannot be activated.
    AudioSession::shared().setActive(true);
    playAndPublish();
}
