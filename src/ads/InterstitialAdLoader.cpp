/*
 * Keeps one interstitial and binds its signals: pause playback on present, and on dismiss or
 * failed present resume playback and reload. It presents the ad over the top-most screen. Failed
 * loads and unready shows each go through their own one-slot retry timer, and a new schedule
 * replaces the pending one.
 */
#include "ads/InterstitialAdLoader.h"

#include "platform/ads/InterstitialAd.h"
#include "platform/core/BuildSettings.h"
#include "platform/ui/PresentationStack.h"

#include <QPointer>

InterstitialAdLoader::InterstitialAdLoader(QObject* parent)
    : QObject(parent)
{ }

InterstitialAdLoader::InterstitialAdLoader(FullScreenAdPlayback playback, QObject* parent)
    : QObject(parent)
    , playback_(std::move(playback))
{ }

const FullScreenAdPlayback& InterstitialAdLoader::playback() const
{
    // A loader built with its own playback uses it; the default loader reads the app's hooks at
    // each call, so it follows whatever the launch installed.
    return playback_ ? *playback_ : FullScreenAdPlayback::app();
}

void InterstitialAdLoader::loadInterstitial()
{
    InterstitialAd::load(BuildSettings::interstitialAdUnitID(), AdRequest {},
        [self = QPointer(this)](std::shared_ptr<InterstitialAd> ad, std::optional<QString> error) {
            if (!self)
                return;
            if (error)
                self->scheduleRetry(self->loadRetryTimer_, loadRetryDelay, &InterstitialAdLoader::loadInterstitial);
            else
                self->adDidLoad(std::move(ad));
        });
}

void InterstitialAdLoader::adDidLoad(std::shared_ptr<InterstitialAd> ad)
{
    // A new ad replaces any earlier one.
    interstitial_ = std::move(ad);
    const FullScreenAd* held = interstitial_.get();
    if (!held)
        return;
    connect(held, &FullScreenAd::willPresentFullScreenContent, this, [this, held] {
        if (playback().pause)
            playback().pause(held);
    });
    connect(held, &FullScreenAd::didDismissFullScreenContent, this, [this, held] { adDidClose(held); });
    // A failed present is handled like a dismissal: playback resumes and a new ad loads.
    connect(held, &FullScreenAd::didFailToPresentFullScreenContent, this, [this, held] { adDidClose(held); });
}

void InterstitialAdLoader::adDidClose(const FullScreenAd* ad)
{
    if (playback().resume)
        playback().resume(ad);
    loadInterstitial();
}

void InterstitialAdLoader::showInterstitialIfReady()
{
    QObject* top = PresentationStack::shared().topMostViewController();
    if (!interstitial_ || !top) {
        scheduleRetry(showRetryTimer_, showRetryDelay, &InterstitialAdLoader::showInterstitialIfReady);
        return;
    }
    // This request is served; an older one still waiting would present the used ad a second time.
    cancelRetry(showRetryTimer_);
    interstitial_->present(top);
}

void InterstitialAdLoader::scheduleRetry(
    std::optional<Scheduler::TaskId>& timer, std::chrono::milliseconds after, void (InterstitialAdLoader::*action)())
{
    // Each timer holds at most one pending retry; rescheduling replaces it.
    cancelRetry(timer);
    // A retry that fires after the loader is gone does nothing.
    timer = Scheduler::shared().schedule(after, [self = QPointer(this), &timer, action] {
        if (!self)
            return;
        // Cleared before the action runs, so an action that schedules again does not cancel its
        // own finished task.
        timer.reset();
        (self->*action)();
    });
}

void InterstitialAdLoader::cancelRetry(std::optional<Scheduler::TaskId>& timer)
{
    if (timer)
        Scheduler::shared().cancel(*timer);
    timer.reset();
}
