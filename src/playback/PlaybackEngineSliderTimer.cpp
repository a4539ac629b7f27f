/*
 * Runs a 250 ms repeating timer while the engine plays. Each tick emits updateDownloadTime.
 * Starting cancels any earlier timer first, and a tick is skipped once the engine is gone.
 */
#include "playback/PlaybackEngine.h"

#include <chrono>

void PlaybackEngine::startSliderTimer()
{
    stopSliderTimer();
    timer_ = Scheduler::shared().scheduleRepeating(std::chrono::milliseconds(250), [self = QPointer(this)] {
        if (self)
            self->updateSlider();
    });
}

void PlaybackEngine::stopSliderTimer()
{
    if (!timer_)
        return;
    Scheduler::shared().cancel(*timer_);
    timer_.reset();
}

void PlaybackEngine::updateSlider()
{
    emit updateDownloadTime();
}
