#include "app/RootTabViewModel.h"

#include "ads/GoogleMobileAdsConsentManager.h"
#include "app/AppDelegate.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Console.h"
#include "platform/ui/PresentationStack.h"
#include "playback/PlayerEnvironment.h"
#include "store/Utilities.h"

RootTabViewModel::RootTabViewModel(QObject* parent)
    : QObject(parent)
{ }

void RootTabViewModel::setSelectedTab(Tab tab)
{
    if (std::exchange(selectedTab_, tab) == tab)
        return;
    emit selectedTabChanged();
    if (tab != Tab::Songs)
        setSelectionBarVisible(false);
}

void RootTabViewModel::setSelectionBarVisible(bool visible)
{
    if (std::exchange(selectionBarVisible_, visible) != visible)
        emit selectionBarVisibleChanged();
}

void RootTabViewModel::setShowPlayerUnavailableAlert(bool show)
{
    if (std::exchange(showPlayerUnavailableAlert_, show) != show)
        emit showPlayerUnavailableAlertChanged();
}

void RootTabViewModel::playerButtonTapped()
{
    if (sharedAppDelegate && sharedAppDelegate->avPlayer)
        PlayerEnvironment::shared().setIsPlayerPresented(true);
    else
        setShowPlayerUnavailableAlert(true);
}

void RootTabViewModel::runLaunchTasks()
{
    if (QObject* top = PresentationStack::shared().topMostViewController()) {
        auto& consent = GoogleMobileAdsConsentManager::shared();
        consent.gatherConsent(top, [&consent](std::optional<QString> error) {
            if (error)
                Console::print(QStringLiteral("Error: ") + *error);
            if (consent.canRequestAds())
                MobileAds::sharedInstance().start();
        });
    }
    Utilities::recordLaunchAndRequestReview();
}
