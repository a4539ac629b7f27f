#include "ads/AppOpenAdController.h"

#include "platform/ads/TrackingManager.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/PresentationStack.h"

#include <QPointer>

// The app-open ad is shown only when the app comes back to the front, not after a brief
// inactive spell (a system alert, the tracking prompt itself); these observers tell the two apart.
void AppOpenAdController::handleDidBecomeActive()
{
    hasReloadedAfterFailedPresent_ = false;
    if (defaults_->boolForKey(QStringLiteral("ShowOpenAd")) && checkDeviceState_) {
        startLaunchAdWait();
        if (QObject* top = PresentationStack::shared().topMostViewController())
            showAppOpenAd(top);
        else
            loadAppOpenAd();
    }
    scheduleTrackingPrompt();
}

void AppOpenAdController::handleWillResignActive()
{
    checkDeviceState_ = false;
}

void AppOpenAdController::handleWillEnterForeground()
{
    checkDeviceState_ = true;
}

void AppOpenAdController::scheduleTrackingPrompt()
{
    using Status = TrackingManager::AuthorizationStatus;
    if (TrackingManager::shared().trackingAuthorizationStatus() != Status::NotDetermined)
        return;
    // Asked only over the app itself: never over an ad or while the launch ad may still come.
    // Another activation may have asked in the meantime.
    Scheduler::shared().schedule(trackingPromptDelay, [self = QPointer(this)] {
        if (!self || self->isShowingAd_ || self->isLaunchAdPending_)
            return;
        auto& tracking = TrackingManager::shared();
        if (tracking.trackingAuthorizationStatus() == Status::NotDetermined)
            tracking.requestTrackingAuthorization([](Status) {});
    });
}
