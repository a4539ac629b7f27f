#include "app/RootTabViewModel.h"

#include "app/AppDelegate.h"
#include "platform/ConsentInformation.h"
#include "platform/MobileAds.h"
#include "platform/PresentationStack.h"
#include "platform/UserDefaults.h"
#include "playback/PlayerEnvironment.h"
#include "support/ConsoleCapture.h"
#include "support/FakeAudioPlayer.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using Tab = RootTabViewModel::Tab;

namespace {
// The consent stand-in, with an update that can be made to fail and the answer to whether ads
// may be requested fixed by the test.
class ScriptedConsent : public ConsentInformation {
public:
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion completion) override
    {
        ++updateRequests;
        if (updateError) {
            QTimer::singleShot(0, this, [this, completion = std::move(completion)] { completion(updateError); });
            return;
        }
        ConsentInformation::requestConsentInfoUpdate(parameters, std::move(completion));
    }
    [[nodiscard]] bool canRequestAds() const override { return allowsAds; }

    std::optional<QString> updateError;
    bool allowsAds = true;
    int updateRequests = 0;
};

// A delegate as launched (without an audio player), the consent stand-in, fresh launch-counter
// preferences and a key window whose root screen is the frame.
class RootTabViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConsentInformation::setShared(&consent);
        sharedAppDelegate = &delegate;
        PlayerEnvironment::shared().setIsPlayerPresented(false);
        PresentationStack::shared().addWindow(&window, &rootScreen);
        PresentationStack::shared().setWindowKey(&window, true);
    }

    void TearDown() override
    {
        PresentationStack::shared().removeWindow(&window);
        PlayerEnvironment::shared().setIsPlayerPresented(false);
        sharedAppDelegate = nullptr;
        ConsentInformation::setShared(nullptr);
    }

    static int adsStarts() { return MobileAds::sharedInstance().startCount(); }

    TempHome home;
    ScriptedConsent consent;
    AppDelegate delegate;
    QWindow window;
    QObject rootScreen;
    RootTabViewModel frame;
};

TEST_F(RootTabViewModelTest, PlayerButtonSaysThePlayerIsNotRunningUntilAPlayerExists)
{
    frame.playerButtonTapped();
    EXPECT_TRUE(frame.showPlayerUnavailableAlert());
    EXPECT_FALSE(PlayerEnvironment::shared().isPlayerPresented());

    frame.setShowPlayerUnavailableAlert(false);
    delegate.avPlayer = std::make_unique<FakeAudioPlayer>(QUrl::fromLocalFile("/music/a.mp3"), 60);
    frame.playerButtonTapped();
    EXPECT_TRUE(PlayerEnvironment::shared().isPlayerPresented());
    EXPECT_FALSE(frame.showPlayerUnavailableAlert());
}

TEST_F(RootTabViewModelTest, OnlyTheSongsTabKeepsTheSelectionBar)
{
    for (const Tab tab : { Tab::Cloud, Tab::Spacer, Tab::Favorites, Tab::Playlists }) {
        frame.setSelectedTab(Tab::Songs);
        frame.setSelectionBarVisible(true);
        frame.setSelectedTab(tab);
        EXPECT_FALSE(frame.selectionBarVisible()) << int(tab);
    }
    frame.setSelectedTab(Tab::Songs);
    frame.setSelectionBarVisible(true);
    frame.setSelectedTab(Tab::Songs);
    EXPECT_TRUE(frame.selectionBarVisible());
}

TEST_F(RootTabViewModelTest, PlayerButtonRidesUpAndDropsUnderTheSelectionBar)
{
    EXPECT_EQ(frame.selectedTab(), Tab::Songs);
    EXPECT_EQ(frame.playerButtonOffset(), -19);
    QSignalSpy moved(&frame, &RootTabViewModel::selectionBarVisibleChanged);
    frame.setSelectionBarVisible(true);
    EXPECT_EQ(frame.playerButtonOffset(), 8);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(RootTabViewModelTest, LaunchTasksGatherConsentFromTheTopScreenAndCountWithoutWaiting)
{
    QSignalSpy form(&consent, &ConsentInformation::formRequested);
    QObject cover;
    PresentationStack::shared().present(&cover);
    const int startsBefore = adsStarts();

    frame.runLaunchTasks();
    // Counted at once, while consent is still being gathered.
    EXPECT_EQ(UserDefaults::standard().integerForKey("APP_OPENED_COUNT"), 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("ShowOpenAd"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.count() == 1; }));
    EXPECT_EQ(form.first().first().value<QObject*>(), &cover);
    EXPECT_EQ(adsStarts(), startsBefore);

    consent.answerForm(true);
    EXPECT_EQ(adsStarts(), startsBefore + 1);
    PresentationStack::shared().dismiss(&cover);
}

TEST_F(RootTabViewModelTest, ConsentErrorIsPrintedAndAdsStartWhenAllowed)
{
    ConsoleCapture console;
    consent.updateError = "The Internet connection appears to be offline.";
    for (const bool allowed : { true, false }) {
        consent.allowsAds = allowed;
        console.lines.clear();
        const int startsBefore = adsStarts();
        frame.runLaunchTasks();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return console.lines.contains("Error: The Internet connection appears to be offline."); }));
        EXPECT_EQ(adsStarts(), startsBefore + (allowed ? 1 : 0));
    }
}

TEST_F(RootTabViewModelTest, WithoutAKeyWindowOnlyTheCounterRuns)
{
    QSignalSpy form(&consent, &ConsentInformation::formRequested);
    PresentationStack::shared().setWindowKey(&window, false);
    const int startsBefore = adsStarts();
    frame.runLaunchTasks();
    frame.runLaunchTasks();
    EXPECT_EQ(consent.updateRequests, 0) << "consent is not even asked about";
    EXPECT_EQ(form.count(), 0);
    EXPECT_EQ(adsStarts(), startsBefore);
    EXPECT_EQ(UserDefaults::standard().integerForKey("APP_OPENED_COUNT"), 2);
}
} // namespace
