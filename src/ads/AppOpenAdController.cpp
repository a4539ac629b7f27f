/*
 * Loads, shows and retires the app-open ad, and times the launch-ad wait. A successful load stores
 * the ad, binds its present, dismiss and fail signals to the handlers below, and shows it at once
 * over the top-most screen. Showing needs a fresh ad; without one, showing starts a load instead.
 * A dismissed or failed ad is dropped, playback resumes and the launch wait ends.
 */
#include "ads/AppOpenAdController.h"

#include "ads/FullScreenAdPlayback.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/PresentationStack.h"

#include <QPointer>

namespace {
// Does nothing until the launch installs the app's pause; the same holds for resume below.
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

AppOpenAdController::AppOpenAdController(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , loadTime_(Clock::shared().now())
    , defaults_(&defaults)
{ }

bool AppOpenAdController::isAppOpenAdFresh() const
{
    // Age in hours since the last load, or since construction when nothing has loaded yet; for
    // example, 3.5 h is fresh and exactly 4 h is not.
    const double hours = double(loadTime_.msecsTo(Clock::shared().now())) / 3'600'000.0;
    return hours < double(appOpenAdFreshness.count());
}

// The launch wait covers the first app-open ad of the process; the tracking prompt waits for it.
void AppOpenAdController::startLaunchAdWait()
{
    // Runs once per controller, so later activations show ads without another wait.
    if (hasStartedLaunchAdWait_)
        return;
    hasStartedLaunchAdWait_ = true;
    isLaunchAdPending_ = true;
    // An ad on screen when the time is up keeps the wait going until it closes.
    Scheduler::shared().schedule(launchAdWaitDuration, [self = QPointer(this)] {
        // The controller may be gone when this runs, and a wait already ended by a failed load or
        // a closed ad stays ended.
        if (self && self->isLaunchAdPending_ && !self->isShowingAd_)
            self->finishLaunchAdWait();
    });
}

void AppOpenAdController::finishLaunchAdWait()
{
    isLaunchAdPending_ = false;
}

void AppOpenAdController::loadAppOpenAd()
{
    // A stale ad does not block a reload; the new ad replaces it.
    if (isLoadingAd_ || (appOpenAd_ && isAppOpenAdFresh()))
        return;
    isLoadingAd_ = true;
    Console::print(QStringLiteral("Start loading ad."));
    AppOpenAd::load(BuildSettings::appOpenAdUnitID(), AdRequest {},
        [self = QPointer(this)](std::shared_ptr<AppOpenAd> ad, std::optional<QString> error) {
            if (!self)
                return;
            // Cleared before the error check so that any later call can start a new load.
            self->isLoadingAd_ = false;
            if (error) {
                Console::print(QStringLiteral("App open ad failed to load with error: %1.").arg(*error));
                // No ad is coming, so the tracking prompt need not wait out the six seconds.
                self->finishLaunchAdWait();
                return;
            }
            self->appOpenAd_ = std::move(ad);
            // Each handler is bound to this ad's pointer and passes on the ad its event came from.
            if (const FullScreenAd* held = self->appOpenAd_.get()) {
                connect(held, &FullScreenAd::willPresentFullScreenContent, self,
                    [self, held] { self->adWillPresentFullScreenContent(held); });
                connect(held, &FullScreenAd::didDismissFullScreenContent, self,
                    [self, held] { self->adDidDismissFullScreenContent(held); });
                connect(held, &FullScreenAd::didFailToPresentFullScreenContent, self,
                    [self, held](const QString& reason) { self->adDidFailToPresentFullScreenContent(held, reason); });
            }
            self->loadTime_ = Clock::shared().now();
            Console::print(QStringLiteral("Loading Succeeded."));
            QObject* top = PresentationStack::shared().topMostViewController();
            // A loaded ad shows at once when there is a screen; otherwise it waits for the next
            // show call.
            if (top && self->appOpenAd_) {
                Console::print(QStringLiteral("Will show ad."));
                self->showAppOpenAd(top);
            }
        });
}

void AppOpenAdController::showAppOpenAd(QObject* viewController)
{
    if (isShowingAd_) {
        Console::print(QStringLiteral("The app open ad is already showing."));
        return;
    }
    if (appOpenAd_ && isAppOpenAdFresh()) {
        Console::print(QStringLiteral("Will show ad."));
        isShowingAd_ = true;
        appOpenAd_->present(viewController);
        return;
    }
    Console::print(QStringLiteral("The app open ad is not ready yet."));
    loadAppOpenAd();
}

void AppOpenAdController::adWillPresentFullScreenContent(const FullScreenAd* ad)
{
    pauseForAd(ad);
}

void AppOpenAdController::adDidDismissFullScreenContent(const FullScreenAd* ad)
{
    // An ad is presented only once, so the next show has to load another.
    appOpenAd_.reset();
    isShowingAd_ = false;
    Console::print(QStringLiteral("App open ad dismissed."));
    resumeAfterAd(ad);
    finishLaunchAdWait();
}

void AppOpenAdController::adDidFailToPresentFullScreenContent(const FullScreenAd* ad, const QString& error)
{
    appOpenAd_.reset();
    isShowingAd_ = false;
    Console::print(QStringLiteral("App open ad failed to present with error: %1.").arg(error));
    resumeAfterAd(ad);
    finishLaunchAdWait();
    // std::exchange returns the old value, so only the first failure since the last activation
    // reloads.
    if (!std::exchange(hasReloadedAfterFailedPresent_, true))
        loadAppOpenAd();
}
