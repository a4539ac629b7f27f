#include "app/RootTabViewModel.h"

#include "ads/GoogleMobileAdsConsentManager.h"
#include "app/LaunchCounter.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Console.h"
#include "platform/ui/PresentationStack.h"
#include "playback/PlayerEnvironment.h"

RootTabViewModel::RootTabViewModel(QObject* parent)
    : RootTabViewModel(PlayerEnvironment::shared(), parent)
{ }

RootTabViewModel::RootTabViewModel(PlayerEnvironment& player, QObject* parent)
    : QObject(parent)
    , player_(player)
{
    connect(&player_, &PlayerEnvironment::isPlayerPresentedChanged, this, &RootTabViewModel::followAppearance);
}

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

void RootTabViewModel::setIsFrameVisible(bool visible)
{
    if (std::exchange(isFrameVisible_, visible) == visible)
        return;
    emit isFrameVisibleChanged();
    followAppearance();
}

void RootTabViewModel::setIsWindowActive(bool active)
{
    if (std::exchange(isWindowActive_, active) == active)
        return;
    emit isWindowActiveChanged();
    followAppearance();
}

// Every appearance counts, however often the frame comes back; one that comes while the window
// is inactive waits for it, so that there is a screen to ask for consent and a window to ask for
// a review in.
void RootTabViewModel::followAppearance()
{
    const bool shown = isFrameVisible_ && !player_.isPlayerPresented();
    if (shown && !isShown_)
        appearancePending_ = true;
    isShown_ = shown;
    if (appearancePending_ && isShown_ && isWindowActive_) {
        appearancePending_ = false;
        runLaunchTasks();
    }
}

void RootTabViewModel::playerButtonTapped()
{
    // A song that could not be opened leaves no audio player, yet the player names it and says
    // why: the button opens it as it would for a song that plays.
    if (player_.engineHasAudioPlayer() || player_.isSongUnplayable())
        player_.setIsPlayerPresented(true);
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
