/*
 * Loads, shows and follows the app-open ad for AppDelegate, and runs the launch ad wait.
 * loadAppOpenAd fetches an ad unless a load is running or a fresh ad is held, connects the ad's
 * presentation signals to the handlers below, and shows it at once when a top view controller
 * exists. showAppOpenAd shows a fresh ad or starts a load instead. Dismissal and failure both drop
 * the ad, resume playback through FullScreenAdPlayback and end the launch wait.
 */
#include "app/AppDelegate.h"

#include "ads/FullScreenAdPlayback.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/ui/PresentationStack.h"

#include <QPointer>

namespace {
void pauseForAd(const FullScreenAd* ad)
{
    if (const auto& pause = FullScreenAdPlayback::app().pause)
        pause(ad);
}

void resumeAfterAd(const FullScreenAd* ad)
{
    if (const auto& resume = FullScreenAdPlayback::app().resume)
        resume(ad);
}
} // namespace

bool AppDelegate::isAppOpenAdFresh() const
{
    // Hours since the load as a fraction: an ad loaded 90 minutes ago gives 1.5, fresh only while
    // appOpenAdFreshness.count() is above that.
    const double hours = double(loadTime.msecsTo(Clock::shared().now())) / 3'600'000.0;
    return hours < double(appOpenAdFreshness.count());
}

// The launch wait covers the first app-open ad of the process; the tracking prompt waits for it.
void AppDelegate::startLaunchAdWait()
{
    // Runs once: later calls find the flag set.
    if (hasStartedLaunchAdWait)
        return;
    hasStartedLaunchAdWait = true;
    isLaunchAdPending = true;
    // An ad on screen when the time is up keeps the wait going until it closes.
    Scheduler::shared().schedule(launchAdWaitDuration, [self = QPointer(this)] {
        // QPointer skips the check if the delegate is gone before the timer fires.
        if (self && self->isLaunchAdPending && !self->isShowingAd)
            self->finishLaunchAdWait();
    });
}

void AppDelegate::finishLaunchAdWait()
{
    isLaunchAdPending = false;
}

void AppDelegate::loadAppOpenAd()
{
    // A fresh ad is kept; a stale one is replaced by the new load.
    if (isLoadingAd || (appOpenAd && isAppOpenAdFresh()))
        return;
    isLoadingAd = true;
    Console::print(QStringLiteral("Start loading ad."));
    AppOpenAd::load(BuildSettings::appOpenAdUnitID(), AdRequest {},
        [self = QPointer(this)](std::shared_ptr<AppOpenAd> ad, std::optional<QString> error) {
            if (!self)
                return;
            self->isLoadingAd = false;
            if (error) {
                Console::print(QStringLiteral("App open ad failed to load with error: %1.").arg(*error));
                // A failed load ends the launch wait, so nothing waits for an ad that won't come.
                self->finishLaunchAdWait();
                return;
            }
            self->appOpenAd = std::move(ad);
            // The connections use self as context, so they end with the delegate; they pass the
            // raw pointer that appOpenAd holds.
            if (const FullScreenAd* held = self->appOpenAd.get()) {
                connect(held, &FullScreenAd::willPresentFullScreenContent, self,
                    [self, held] { self->adWillPresentFullScreenContent(held); });
                connect(held, &FullScreenAd::didDismissFullScreenContent, self,
                    [self, held] { self->adDidDismissFullScreenContent(held); });
                connect(held, &FullScreenAd::didFailToPresentFullScreenContent, self,
                    [self, held](const QString& reason) { self->adDidFailToPresentFullScreenContent(held, reason); });
            }
            self->loadTime = Clock::shared().now();
            Console::print(QStringLiteral("Loading Succeeded."));
            // A loaded ad is shown at once when a view controller is on top.
            QObject* top = PresentationStack::shared().topMostViewController();
            if (top && self->appOpenAd) {
                Console::print(QStringLiteral("Will show ad."));
                self->showAppOpenAd(top);
            }
        });
}

void AppDelegate::showAppOpenAd(QObject* viewController)
{
    if (isShowingAd) {
        Console::print(QStringLiteral("The app open ad is already showing."));
        return;
    }
    if (appOpenAd && isAppOpenAdFresh()) {
        Console::print(QStringLiteral("Will show ad."));
        isShowingAd = true;
        appOpenAd->present(viewController);
        return;
    }
    Console::print(QStringLiteral("The app open ad is not ready yet."));
    loadAppOpenAd();
}

void AppDelegate::adWillPresentFullScreenContent(const FullScreenAd* ad)
{
    pauseForAd(ad);
}

void AppDelegate::adDidDismissFullScreenContent(const FullScreenAd* ad)
{
    // An ad is shown once: dropping it makes the next show start a new load.
    appOpenAd.reset();
    isShowingAd = false;
    Console::print(QStringLiteral("App open ad dismissed."));
    resumeAfterAd(ad);
    finishLaunchAdWait();
}

void AppDelegate::adDidFailToPresentFullScreenContent(const FullScreenAd* ad, const QString& error)
{
    appOpenAd.reset();
    isShowingAd = false;
    Console::print(QStringLiteral("App open ad failed to present with error: %1.").arg(error));
    resumeAfterAd(ad);
    finishLaunchAdWait();
    // std::exchange returns the old value, so only a failure while the flag is still false
    // reloads; it is never cleared here.
    if (!std::exchange(hasReloadedAfterFailedPresent, true))
        loadAppOpenAd();
}
