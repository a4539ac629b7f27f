/*
 * Tests the interstitial loader on the AdStageTest stage, whose scheduler, window, root screen and
 * network latency the tests use. Each test loads through the scripted test network, advances
 * virtual time, and checks what the presenter shows, how many requests the interstitial ad unit
 * received, and the pause and resume calls the loader makes. Covers dismissal reloading, retry
 * timing for failed loads and waiting shows, key-window gating, the order in which overlapping
 * loads arrive, and a loader deleted with work still pending.
 */
#include "ads/InterstitialAdLoader.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/BuildSettings.h"
#include "support/AdStageTest.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

using namespace std::chrono_literals;
using Outcome = TestAdNetwork::Outcome;

namespace {
// A loader whose pause and resume are recorded.
class InterstitialAdLoaderTest : public AdStageTest {
protected:
    // Counts only requests for the interstitial ad unit.
    [[nodiscard]] static int requests()
    {
        return TestAdNetwork::shared().requestCount(BuildSettings::interstitialAdUnitID());
    }
    [[nodiscard]] static FullScreenAd* presented() { return FullScreenAdPresenter::shared().presentedAd(); }

    QStringList playback;
    // Both hooks append to playback, so a test can compare the exact order of pause and resume
    // calls.
    InterstitialAdLoader loader { FullScreenAdPlayback {
        [this](const FullScreenAd*) { playback.append(QStringLiteral("pause")); },
        [this](const FullScreenAd*) { playback.append(QStringLiteral("resume")); },
    } };
};
} // namespace

TEST_F(InterstitialAdLoaderTest, PresentedAdPausesAndItsDismissalResumesAndLoadsTheNext)
{
    loader.loadInterstitial();
    scheduler.advance(latency);
    InterstitialAd* first = loader.interstitial();
    ASSERT_NE(first, nullptr);

    loader.showInterstitialIfReady();
    EXPECT_EQ(presented(), first);
    EXPECT_EQ(PresentationStack::shared().topMostViewController(), first);
    EXPECT_EQ(playback, QStringList { "pause" });

    FullScreenAdPresenter::shared().dismiss();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(PresentationStack::shared().topMostViewController(), &rootScreen);
    EXPECT_EQ(playback, (QStringList { "pause", "resume" }));
    // The dismissal itself starts the second request.
    EXPECT_EQ(requests(), 2);
    // The used ad stays held until the next load replaces it.
    EXPECT_EQ(loader.interstitial(), first);
    scheduler.advance(latency);
    EXPECT_NE(loader.interstitial(), first);
}

// The banners look up the top-most screen from QML whenever what is presented changes; the ad on
// top must stay the loader's, not become the script engine's to collect.
TEST_F(InterstitialAdLoaderTest, APresentedAdOutlivesAScriptThatLooksItUp)
{
    loader.loadInterstitial();
    scheduler.advance(latency);
    loader.showInterstitialIfReady();
    const QPointer<FullScreenAd> shown = presented();
    ASSERT_NE(shown, nullptr);

    QJSEngine engine;
    QJSEngine::setObjectOwnership(&PresentationStack::shared(), QJSEngine::CppOwnership);
    engine.globalObject().setProperty("stack", engine.newQObject(&PresentationStack::shared()));
    ASSERT_TRUE(engine.evaluate("stack.topMostViewController() !== null").toBool());
    engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(shown, nullptr);
    FullScreenAdPresenter::shared().dismiss();
    EXPECT_EQ(playback, (QStringList { "pause", "resume" }));
}

TEST_F(InterstitialAdLoaderTest, FailedLoadIsRetriedEveryFiveSeconds)
{
    TestAdNetwork::shared().script({ Outcome::Fail, Outcome::Fail, Outcome::Fill });
    loader.loadInterstitial();
    // The first request fails at 0.4 s and its retry comes 5 s after that failure, so one request
    // exists at 5.399 s and two at 5.4 s; the third follows 5.4 s later, its fill lands after
    // another latency, and no request follows a success.
    scheduler.advance(latency + 5s - 1ms);
    EXPECT_EQ(requests(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(requests(), 2);
    scheduler.advance(latency + 5s);
    EXPECT_EQ(requests(), 3);
    EXPECT_EQ(loader.interstitial(), nullptr);
    scheduler.advance(latency);
    EXPECT_NE(loader.interstitial(), nullptr);
    scheduler.advance(30s);
    EXPECT_EQ(requests(), 3);
}

TEST_F(InterstitialAdLoaderTest, ShowBeforeTheAdArrivesPresentsItOnTheNextSecond)
{
    // The show is asked for before any ad exists; the ad arrives at 0.4 s, but the waiting show
    // presents it only when it retries at 1 s.
    loader.showInterstitialIfReady();
    loader.loadInterstitial();
    scheduler.advance(1s - 1ms);
    EXPECT_NE(loader.interstitial(), nullptr);
    EXPECT_EQ(presented(), nullptr);
    scheduler.advance(1ms);
    EXPECT_EQ(presented(), loader.interstitial());
}

// The show retry and the load retry no longer share one timer: whichever comes first, a failed
// load is still retried and the waiting show still presents the ad it brings.
TEST_F(InterstitialAdLoaderTest, ShowAndLoadRetriesDoNotCancelEachOther)
{
    const struct {
        const char* name;
        bool showFirst;
    } orders[] = { { "show, then a failing load", true }, { "failing load, then show", false } };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        TestAdNetwork::shared().script({ Outcome::Fail, Outcome::Fill });
        InterstitialAdLoader fresh(FullScreenAdPlayback { [](const FullScreenAd*) {}, [](const FullScreenAd*) {} });
        if (order.showFirst) {
            fresh.showInterstitialIfReady();
            fresh.loadInterstitial();
        } else {
            fresh.loadInterstitial();
            scheduler.advance(latency);
            fresh.showInterstitialIfReady();
        }
        // The span covers the failing answer (latency), the 5 s load retry, the filled answer
        // (latency) and up to 1 s for the waiting show to find the ad.
        scheduler.advance(latency + 5s + latency + 1s);
        ASSERT_NE(fresh.interstitial(), nullptr);
        EXPECT_EQ(presented(), fresh.interstitial());
        FullScreenAdPresenter::shared().dismiss();
        // Lets the load that the dismissal starts finish before this loader goes out of scope.
        scheduler.advance(latency);
    }
}

TEST_F(InterstitialAdLoaderTest, ServedShowDropsTheOlderWaitingShow)
{
    loader.showInterstitialIfReady();
    loader.loadInterstitial();
    scheduler.advance(latency);
    loader.showInterstitialIfReady();
    ASSERT_NE(presented(), nullptr);

    // Without this the waiting retry would present the used ad again, fail, and resume playback
    // under the ad still on screen.
    scheduler.advance(10s);
    // One pause, no resume and one request show that the waiting show neither presented the used
    // ad again nor loaded again.
    EXPECT_EQ(playback, QStringList { "pause" });
    EXPECT_EQ(requests(), 1);
}

TEST_F(InterstitialAdLoaderTest, UsedAdShownAgainFailsThenResumesAndLoads)
{
    // The second request hangs, so after the dismissal the held ad stays the used one.
    TestAdNetwork::shared().script({ Outcome::Fill, Outcome::Hang });
    loader.loadInterstitial();
    scheduler.advance(latency);
    loader.showInterstitialIfReady();
    FullScreenAdPresenter::shared().dismiss();
    ASSERT_EQ(requests(), 2);

    loader.showInterstitialIfReady();
    EXPECT_EQ(presented(), nullptr);
    // Running the work due now makes the failed presentation resume playback a second time and
    // start a third request.
    scheduler.advance(0ms);
    EXPECT_EQ(playback, (QStringList { "pause", "resume", "resume" }));
    EXPECT_EQ(requests(), 3);
}

TEST_F(InterstitialAdLoaderTest, ShowWaitsForAKeyWindow)
{
    loader.loadInterstitial();
    scheduler.advance(latency);
    PresentationStack::shared().setWindowKey(&window, false);
    loader.showInterstitialIfReady();
    scheduler.advance(3s);
    EXPECT_EQ(presented(), nullptr);

    PresentationStack::shared().setWindowKey(&window, true);
    scheduler.advance(1s);
    EXPECT_EQ(presented(), loader.interstitial());
}

TEST_F(InterstitialAdLoaderTest, LastLoadToArriveWinsAndAFailureKeepsTheHeldAd)
{
    // The first load, sent at 0 s, arrives at 0.4 s, and the second, sent at 0.1 s, arrives at 0.5
    // s and replaces it; the third fails and must leave the second held.
    TestAdNetwork::shared().script({ Outcome::Fill, Outcome::Fill, Outcome::Fail, Outcome::Hang });
    loader.loadInterstitial();
    scheduler.advance(100ms);
    loader.loadInterstitial();
    scheduler.advance(latency - 100ms);
    InterstitialAd* first = loader.interstitial();
    ASSERT_NE(first, nullptr);
    scheduler.advance(100ms);
    InterstitialAd* second = loader.interstitial();
    EXPECT_NE(second, first);

    loader.loadInterstitial();
    scheduler.advance(latency);
    EXPECT_EQ(loader.interstitial(), second);
}

TEST_F(InterstitialAdLoaderTest, ReleasedLoaderIgnoresLateResultsAndRetries)
{
    TestAdNetwork::shared().script({ Outcome::Fail });
    // Deleted after its failed load is reported, so a retry and the waiting show would both be due
    // later; 30 s on, neither has happened.
    auto* released
        = new InterstitialAdLoader(FullScreenAdPlayback { [](const FullScreenAd*) {}, [](const FullScreenAd*) {} });
    released->loadInterstitial();
    released->showInterstitialIfReady();
    scheduler.advance(latency);
    delete released;
    scheduler.advance(30s);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(InterstitialAdLoaderTest, WithoutTheAppsPlaybackTheAdStillShows)
{
    // Built without any playback hooks; it must still present the ad and reload when that ad is
    // dismissed.
    InterstitialAdLoader plain;
    plain.loadInterstitial();
    scheduler.advance(latency);
    plain.showInterstitialIfReady();
    EXPECT_NE(presented(), nullptr);
    FullScreenAdPresenter::shared().dismiss();
    EXPECT_EQ(requests(), 2);
}
