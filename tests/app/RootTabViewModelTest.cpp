/*
 * Tests the tab frame's view model: the player button, which either presents the player or raises
 * an alert, the selection bar that only the Songs tab keeps, the player button's offset, and the
 * launch tasks run on each appearance. SetUp installs a scripted consent as the shared one and
 * registers a key window whose root screen is a plain object, so the launch tasks have a screen to
 * present consent from. TearDown undoes both steps in reverse order. The fixture's members are
 * built in declaration order, so the home exists first and the frame, which takes the player built
 * on the engine, comes last.
 */
#include "app/RootTabViewModel.h"

#include "platform/ads/ConsentInformation.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/PresentationStack.h"
#include "playback/PlaybackEngine.h"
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
    // Counts every request. With an error set, it hands the error to the completion on a later
    // pass of the event loop instead of calling the base, so callers see an asynchronous answer.
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion completion) override
    {
        ++updates;
        if (updateError) {
            // The timer is bound to this object, so the completion is dropped if the consent is
            // gone before the loop runs.
            QTimer::singleShot(0, this, [this, completion = std::move(completion)] { completion(updateError); });
            return;
        }
        ConsentInformation::requestConsentInfoUpdate(parameters, std::move(completion));
    }
    // The answer comes from the test, whatever the base class holds.
    [[nodiscard]] bool canRequestAds() const override { return allowsAds; }

    std::optional<QString> updateError;
    bool allowsAds = true;
    int updates = 0;
};

// The playback state without an audio player, the consent stand-in, fresh launch-counter
// preferences and a key window whose root screen is the frame.
class RootTabViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared pointer is cleared in TearDown, so no later test reaches this fixture's
        // destroyed consent.
        ConsentInformation::setShared(&consent);
        PresentationStack::shared().addWindow(&window, &rootScreen);
        // The launch tasks ask for consent only in a key window, which the no-key-window test
        // shows by switching this off.
        PresentationStack::shared().setWindowKey(&window, true);
    }

    void TearDown() override
    {
        PresentationStack::shared().removeWindow(&window);
        ConsentInformation::setShared(nullptr);
    }

    // MobileAds is process-wide and its count persists across tests, so tests compare it with the
    // value read before acting.
    static int adsStarts() { return MobileAds::sharedInstance().startCount(); }

    TempHome home;
    ScriptedConsent consent;
    PlaybackEngine engine;
    PlayerEnvironment player { engine };
    QWindow window;
    QObject rootScreen;
    RootTabViewModel frame { player };
};

TEST_F(RootTabViewModelTest, PlayerButtonSaysThePlayerIsNotRunningUntilAPlayerExists)
{
    frame.playerButtonTapped();
    EXPECT_TRUE(frame.showPlayerUnavailableAlert());
    EXPECT_FALSE(player.isPlayerPresented());

    // Clearing the alert first lets the second tap prove it did not raise the alert again.
    frame.setShowPlayerUnavailableAlert(false);
    const FakeAudioPlayers players;
    // Queueing a song and loading index 0 is what gives the player something to present.
    engine.replaceQueue({ songInfoModel::init(QStringLiteral("/music/a.mp3")) }, QStringLiteral("Songs"), 0);
    engine.GettingInformation(0);
    frame.playerButtonTapped();
    EXPECT_TRUE(player.isPlayerPresented());
    EXPECT_FALSE(frame.showPlayerUnavailableAlert());
}

// A song that could not be opened leaves no audio player, but the player that says so opens.
TEST_F(RootTabViewModelTest, PlayerButtonOpensThePlayerOfASongThatCannotBePlayed)
{
    FakeAudioPlayers players;
    // Opening this path fails, so the song is marked unplayable and no audio player is made, yet
    // the button still presents the player.
    players.unreadable.insert(QStringLiteral("/music/broken.mp3"));
    engine.replaceQueue({ songInfoModel::init(QStringLiteral("/music/broken.mp3")) }, QStringLiteral("Songs"), 0);
    engine.GettingInformation(0);
    ASSERT_TRUE(player.isSongUnplayable());
    ASSERT_FALSE(player.engineHasAudioPlayer());
    frame.playerButtonTapped();
    EXPECT_TRUE(player.isPlayerPresented());
    EXPECT_FALSE(frame.showPlayerUnavailableAlert());
}

TEST_F(RootTabViewModelTest, OnlyTheSongsTabKeepsTheSelectionBar)
{
    // Each pass starts from Songs with the bar shown, so a hidden bar afterwards comes only from
    // the switch of tab.
    for (const Tab tab : { Tab::Cloud, Tab::Spacer, Tab::Favorites, Tab::Playlists }) {
        frame.setSelectedTab(Tab::Songs);
        frame.setSelectionBarVisible(true);
        frame.setSelectedTab(tab);
        EXPECT_FALSE(frame.selectionBarVisible()) << int(tab);
    }
    frame.setSelectedTab(Tab::Songs);
    frame.setSelectionBarVisible(true);
    // Selecting Songs again while already on Songs leaves the bar as it was.
    frame.setSelectedTab(Tab::Songs);
    EXPECT_TRUE(frame.selectionBarVisible());
}

TEST_F(RootTabViewModelTest, PlayerButtonRidesUpAndDropsUnderTheSelectionBar)
{
    // With the bar hidden the button sits at -19; showing the bar moves it to 8 and emits the
    // change signal exactly once.
    EXPECT_EQ(frame.selectedTab(), Tab::Songs);
    EXPECT_EQ(frame.playerButtonOffset(), -19);
    QSignalSpy moved(&frame, &RootTabViewModel::selectionBarVisibleChanged);
    frame.setSelectionBarVisible(true);
    EXPECT_EQ(frame.playerButtonOffset(), 8);
    EXPECT_EQ(moved.count(), 1);
}

// The frame appears when it comes on screen and when the player that covered it goes; the
// window only has to be active for the tasks to run, so its focus coming and going is no
// appearance.
TEST_F(RootTabViewModelTest, EveryAppearanceRunsTheLaunchTasksOnceTheWindowIsActive)
{
    // The appearances count is cumulative and is checked after each step. For example, the window
    // losing focus and regaining it leaves the count at 1, while the player covering the frame and
    // then leaving raises it from 1 to 2.
    struct Step {
        const char* what;
        std::function<void()> act;
        int appearances;
    };
    const Step steps[] = {
        { "shown in an inactive window", [&] { frame.setIsFrameVisible(true); }, 0 },
        { "the window becomes active", [&] { frame.setIsWindowActive(true); }, 1 },
        { "the window loses focus and gets it back",
            [&] {
                frame.setIsWindowActive(false);
                frame.setIsWindowActive(true);
            },
            1 },
        { "the player covers the frame", [&] { player.setIsPlayerPresented(true); }, 1 },
        { "the player goes", [&] { player.setIsPlayerPresented(false); }, 2 },
        { "hidden and shown",
            [&] {
                frame.setIsFrameVisible(false);
                frame.setIsFrameVisible(true);
            },
            3 },
        { "the player comes and goes",
            [&] {
                player.setIsPlayerPresented(true);
                player.setIsPlayerPresented(false);
            },
            4 },
        { "shown again while the window is inactive",
            [&] {
                // Deactivating the window first means the hide and show count for nothing until
                // the next step activates it, which raises the count to 5.
                frame.setIsWindowActive(false);
                frame.setIsFrameVisible(false);
                frame.setIsFrameVisible(true);
            },
            4 },
        { "the window becomes active", [&] { frame.setIsWindowActive(true); }, 5 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Each appearance both bumps the launch counter and asks for a consent update, so the two
        // values must match.
        EXPECT_EQ(UserDefaults::standard().integerForKey("APP_OPENED_COUNT"), step.appearances);
        EXPECT_EQ(consent.updates, step.appearances);
    }
}

TEST_F(RootTabViewModelTest, LaunchTasksGatherConsentFromTheTopScreenAndCountWithoutWaiting)
{
    QSignalSpy form(&consent, &ConsentInformation::formRequested);
    QObject cover;
    // The cover becomes the top screen, and the consent form is expected to be presented from it
    // rather than from the root screen.
    PresentationStack::shared().present(&cover);
    const int startsBefore = adsStarts();

    frame.runLaunchTasks();
    // Counted at once, while consent is still being gathered.
    EXPECT_EQ(UserDefaults::standard().integerForKey("APP_OPENED_COUNT"), 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("ShowOpenAd"));
    // The form is requested asynchronously, after the counter has already been written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.count() == 1; }));
    EXPECT_EQ(form.first().first().value<QObject*>(), &cover);
    EXPECT_EQ(adsStarts(), startsBefore);

    // Ads start only once the form is answered with consent, adding exactly one start.
    consent.answerForm(true);
    EXPECT_EQ(adsStarts(), startsBefore + 1);
    // The dismissal leaves the presentation stack as SetUp made it.
    PresentationStack::shared().dismiss(&cover);
}

TEST_F(RootTabViewModelTest, ConsentErrorIsPrintedAndAdsStartWhenAllowed)
{
    ConsoleCapture console;
    consent.updateError = "The Internet connection appears to be offline.";
    for (const bool allowed : { true, false }) {
        consent.allowsAds = allowed;
        // Clearing the captured lines makes each pass wait for its own printed error, which
        // arrives on a later event-loop pass.
        console.lines.clear();
        const int startsBefore = adsStarts();
        frame.runLaunchTasks();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return console.lines.contains("Error: The Internet connection appears to be offline."); }));
        // The ads start after the error only when the scripted consent allows requests: one start
        // when allowed, none when not.
        EXPECT_EQ(adsStarts(), startsBefore + (allowed ? 1 : 0));
    }
}

TEST_F(RootTabViewModelTest, WithoutAKeyWindowOnlyTheCounterRuns)
{
    QSignalSpy form(&consent, &ConsentInformation::formRequested);
    PresentationStack::shared().setWindowKey(&window, false);
    const int startsBefore = adsStarts();
    // Two runs without a key window add 2 to the counter, but consent is never asked and ads never
    // start.
    frame.runLaunchTasks();
    frame.runLaunchTasks();
    EXPECT_EQ(consent.updates, 0) << "consent is not even asked about";
    EXPECT_EQ(form.count(), 0);
    EXPECT_EQ(adsStarts(), startsBefore);
    EXPECT_EQ(UserDefaults::standard().integerForKey("APP_OPENED_COUNT"), 2);
}
} // namespace
