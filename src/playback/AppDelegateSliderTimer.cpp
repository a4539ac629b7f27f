/*
 * Runs the app delegate's own 250 ms slider timer. Starting it cancels any running one first, so
 * only one timer runs at a time. A tick does nothing once the delegate is gone. updateSlider posts
 * updateDownloadTime only while the player screen is shown.
 */
#include "app/AppDelegate.h"

#include "playback/PlaybackNotifications.h"
#include "playback/PlayerScreenMarker.h"

#include <chrono>

void AppDelegate::startSliderTimer()
{
    stopSliderTimer();
    timer = Scheduler::shared().scheduleRepeating(std::chrono::milliseconds(250), [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->updateSlider();
    });
}

void AppDelegate::stopSliderTimer()
{
    if (!timer)
        return;
    Scheduler::shared().cancel(*timer);
    timer.reset();
}

void AppDelegate::updateSlider()
{
    if (playScreen == PlayerScreenMarker::shown)
        PlaybackNotification::post(PlaybackNotification::updateDownloadTime);
}
