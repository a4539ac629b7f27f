#include "platform/ads/FullScreenAd.h"

#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/core/Scheduler.h"

#include <QJSEngine>

FullScreenAd::FullScreenAd(QString adUnitID, QString formatName)
    : adUnitID_(std::move(adUnitID))
    , formatName_(std::move(formatName))
{
    // Shared pointers own it: a script that is handed it (the top-most screen, to a banner) must
    // never collect it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void FullScreenAd::present(QObject* rootViewController)
{
    QString error;
    if (wasPresented_)
        error = QStringLiteral("The ad has already been presented");
    else if (FullScreenAdPresenter::shared().presentedAd())
        error = QStringLiteral("Another full-screen ad is being presented");
    else if (!rootViewController)
        error = QStringLiteral("There is no view controller to present from");
    if (!error.isEmpty()) {
        // Kept alive until its callback has run: the callback may drop the last reference.
        Scheduler::shared().schedule(std::chrono::milliseconds(0),
            [self = shared_from_this(), error] { emit self->didFailToPresentFullScreenContent(error); });
        return;
    }
    wasPresented_ = true;
    emit willPresentFullScreenContent();
    FullScreenAdPresenter::shared().show(shared_from_this(), rootViewController);
}
