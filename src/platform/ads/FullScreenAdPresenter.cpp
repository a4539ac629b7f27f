/*
 * Holds the single presented full-screen ad and places it on the presentation stack over its
 * presenter. On dismiss it takes the ad off the stack and signals the dismissal.
 */
#include "platform/ads/FullScreenAdPresenter.h"

#include "platform/ads/FullScreenAd.h"
#include "platform/ui/PresentationStack.h"

#include <QQmlEngine>

FullScreenAdPresenter& FullScreenAdPresenter::shared()
{
    static FullScreenAdPresenter* presenter = new FullScreenAdPresenter;
    return *presenter;
}

FullScreenAdPresenter* FullScreenAdPresenter::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void FullScreenAdPresenter::show(std::shared_ptr<FullScreenAd> ad, QObject* over)
{
    presented_ = std::move(ad);
    // Replaces any ad already held without dismissing it; FullScreenAd::present refuses to present
    // while one is held.
    PresentationStack::shared().present(presented_.get(), over);
    emit presentedAdChanged();
}

void FullScreenAdPresenter::dismiss()
{
    // Kept alive until its callback has run.
    const std::shared_ptr<FullScreenAd> ad = std::exchange(presented_, nullptr);
    // Dismissing with no ad shown does nothing and emits no signal.
    if (!ad)
        return;
    PresentationStack::shared().dismiss(ad.get());
    emit presentedAdChanged();
    // The ad's own signal comes last, when presentedAd already reads as null.
    emit ad->didDismissFullScreenContent();
}
