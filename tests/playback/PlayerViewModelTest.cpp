/*
 * Checks PlayerViewModel, the player screen over a running PlayerEnvironment, and the
 * playerTimeText formatting it uses. SetUp registers a key window with the shared presentation
 * stack and sets the test ad network to a 300 ms latency. The fixture then starts three songs, so
 * each screen appears over a live queue. Interstitial ads are counted through the environment's
 * appearance counter and seen through the shared full-screen presenter. TearDown dismisses any ad
 * before removing the window, and resets the shared ad network so later tests start clean.
 */
#include "PlaybackFixture.h"

#include "ads/InterstitialAdLoader.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/BuildSettings.h"
#include "platform/ui/PresentationStack.h"
#include "playback/PlayerEnvironment.h"
#include "playback/PlayerTimeText.h"
#include "playback/PlayerViewModel.h"

#include <QWindow>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {
// The player screen over a running queue of three songs, with a key window for its ads.
class PlayerViewModelTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        installDatabase();
        TestAdNetwork::shared().reset();
        TestAdNetwork::shared().setLatency(300ms);
        PresentationStack::shared().addWindow(&window, &rootScreen);
        PresentationStack::shared().setWindowKey(&window, true);
        environment.startQueue(songs(3), QStringLiteral("Songs"), 0);
    }

    void TearDown() override
    {
        FullScreenAdPresenter::shared().dismiss();
        PresentationStack::shared().removeWindow(&window);
        TestAdNetwork::shared().reset();
        PlaybackFixture::TearDown();
    }

    [[nodiscard]] static int interstitialRequests()
    {
        // Counts only requests for the interstitial unit, so other ad requests do not affect the
        // checks.
        return TestAdNetwork::shared().requestCount(BuildSettings::interstitialAdUnitID());
    }
    [[nodiscard]] static FullScreenAd* presentedAd() { return FullScreenAdPresenter::shared().presentedAd(); }

    // One presentation: a new screen in place of the last one, appearing.
    void presentScreen(std::unique_ptr<PlayerViewModel>& screen)
    {
        // Assigning a new screen destroys the previous one first, as closing it would.
        screen = std::make_unique<PlayerViewModel>(environment);
        screen->appear();
    }

    QWindow window;
    QObject rootScreen;
    PlayerEnvironment environment { engine };
};

TEST(PlayerTimeText, PadsEveryUnitAndAddsHoursFromAnHourOn)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are rounded to the nearest whole second, e.g. 64.6 gives 01:05. Hours only appear
    // from 3600 on and are not capped. A value that is not finite gives the shorter 0:00.
    const Case cases[] = {
        { 0, "00:00" },
        { 59, "00:59" },
        { 65, "01:05" },
        { 300, "05:00" },
        { 3599, "59:59" },
        { 3600, "01:00:00" },
        { 3900, "01:05:00" },
        { 360000, "100:00:00" },
        { 64.4, "01:04" },
        { 64.6, "01:05" },
        { std::numeric_limits<double>::quiet_NaN(), "0:00" },
        { std::numeric_limits<double>::infinity(), "0:00" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(playerTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST_F(PlayerViewModelTest, AppearingShowsTheEngineState)
{
    engine.setIsRepeat(true);
    player()->setCurrentTime(42);
    // Pushes the new time to the environment before the screen exists, so appear() must read it
    // from there.
    emit engine.updateDownloadTime();
    PlayerViewModel screen(environment);
    screen.appear();
    // Each appearance increments the counter that decides when an interstitial is due.
    EXPECT_EQ(environment.adDisplayCount(), 1);
    EXPECT_TRUE(environment.isRepeat());
    EXPECT_EQ(screen.sliderValue(), 42);
    EXPECT_EQ(screen.elapsedText(), QStringLiteral("00:42"));
    EXPECT_EQ(screen.durationText(), QStringLiteral("03:00"));
    EXPECT_EQ(screen.sliderMaximum(), 180);
}

TEST_F(PlayerViewModelTest, EveryFifthAppearanceLoadsAnInterstitialAndShowsItTwoSecondsLater)
{
    std::unique_ptr<PlayerViewModel> screen;
    for (int round = 1; round <= 2; ++round) {
        const int requestsBefore = interstitialRequests();
        for (int appearance = 1; appearance <= 4; ++appearance) {
            presentScreen(screen);
            // Three seconds per appearance is longer than the two-second show delay, so any ad
            // planned there would already be visible.
            scheduler.advance(3s);
        }
        EXPECT_EQ(interstitialRequests(), requestsBefore);
        EXPECT_EQ(presentedAd(), nullptr);
        EXPECT_EQ(environment.adDisplayCount(), 4);

        presentScreen(screen);
        // The fifth appearance resets the counter and requests one interstitial at once.
        EXPECT_EQ(environment.adDisplayCount(), 0);
        EXPECT_EQ(interstitialRequests(), requestsBefore + 1);
        // The 300 ms load is long done by 1999 ms, so the ad is held back only by the two-second
        // delay.
        scheduler.advance(1999ms);
        EXPECT_EQ(presentedAd(), nullptr);
        scheduler.advance(1ms);
        ASSERT_NE(presentedAd(), nullptr);
        // The ad shown is the one this screen's loader holds.
        EXPECT_EQ(presentedAd(), static_cast<FullScreenAd*>(screen->ads().interstitial()));
        FullScreenAdPresenter::shared().dismiss();
        screen.reset();
    }
}

TEST_F(PlayerViewModelTest, AClosedScreenShowsNoInterstitial)
{
    // A count of 4 makes the next appearance the fifth, which requests an ad.
    environment.setAdDisplayCount(4);
    auto screen = std::make_unique<PlayerViewModel>(environment);
    screen->appear();
    // Destroying the screen within the two seconds cancels the planned presentation.
    screen.reset();
    scheduler.advance(10s);
    EXPECT_EQ(presentedAd(), nullptr);
}

TEST_F(PlayerViewModelTest, TheSliderSeeksOnlyWhenReleased)
{
    PlayerViewModel screen(environment);
    screen.appear();
    player()->setCurrentTime(10);
    emit engine.updateDownloadTime();
    EXPECT_EQ(screen.sliderValue(), 10);

    screen.sliderEditingChanged(true);
    // While the thumb is held, moving it changes only the text, not the player.
    screen.setSliderValue(100);
    EXPECT_EQ(player()->currentTime(), 10);
    EXPECT_EQ(screen.elapsedText(), QStringLiteral("01:40"));
    // The song goes on meanwhile; its ticks move neither the thumb nor the player.
    player()->setCurrentTime(11);
    emit engine.updateDownloadTime();
    EXPECT_EQ(screen.sliderValue(), 100);
    EXPECT_EQ(environment.currentTime(), 11);
    EXPECT_TRUE(player()->isPlaying());

    screen.sliderEditingChanged(false);
    // Releasing seeks once to the held value and publishes it to the system now-playing info.
    EXPECT_EQ(player()->currentTime(), 100);
    EXPECT_EQ(environment.currentTime(), 100);
    EXPECT_EQ(nowPlaying.nowPlayingInfo()->elapsedPlaybackTime, 100);
    EXPECT_EQ(screen.elapsedText(), QStringLiteral("01:40"));
    player()->setCurrentTime(101);
    emit engine.updateDownloadTime();
    EXPECT_EQ(screen.sliderValue(), 101);
}

TEST_F(PlayerViewModelTest, WithoutAPlayerTheSliderRunsToOneAndASeekMovesNothing)
{
    // The songs are queued without starting a player, so there is no duration to use.
    queue(songs(3));
    emit engine.updateDownloadPlaybackTime();
    PlayerViewModel screen(environment);
    screen.appear();
    // With no duration the slider still gets a range of one, and the seek on release has nothing
    // to move.
    EXPECT_EQ(screen.sliderMaximum(), 1);
    screen.sliderEditingChanged(true);
    screen.setSliderValue(0.5);
    screen.sliderEditingChanged(false);
    EXPECT_EQ(environment.currentTime(), 0);
    EXPECT_EQ(screen.elapsedText(), QStringLiteral("00:00"));
}

TEST_F(PlayerViewModelTest, SwipingToAnotherPagePlaysItsSongAndToTheCurrentOneDoesNothing)
{
    PlayerViewModel screen(environment);
    screen.appear();
    EXPECT_EQ(screen.currentIndex(), 0);

    // Each start or load of the engine republishes the playback state once.
    FakeAudioPlayer* first = player();
    republished.clear();
    // Selecting the page already shown neither restarts the song nor republishes.
    screen.selectPage(0);
    EXPECT_EQ(player(), first);
    EXPECT_TRUE(republished.isEmpty());

    screen.selectPage(2);
    EXPECT_EQ(republished.size(), 1);
    EXPECT_EQ(screen.currentIndex(), 2);
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-2.mp3"));
    EXPECT_TRUE(player()->isPlaying());

    // Moves made elsewhere are followed once they are over, without a request of the screen's own.
    republished.clear();
    environment.playNext();
    // The screen's index follows only after settle, which shows the update is delivered later
    // rather than during playNext.
    settle();
    // From song 2 of three, next wraps to 0.
    EXPECT_EQ(screen.currentIndex(), 0);
    EXPECT_EQ(republished.size(), 1);
}

TEST_F(PlayerViewModelTest, RepeatFlipsTheEngineFlagAndOutlivesTheScreen)
{
    {
        PlayerViewModel screen(environment);
        screen.appear();
        // Repeat is stored on the engine, so it survives the screen that set it.
        screen.toggleRepeat();
        EXPECT_TRUE(engine.isRepeat());
        EXPECT_TRUE(environment.isRepeat());
    }
    PlayerViewModel again(environment);
    again.appear();
    EXPECT_TRUE(environment.isRepeat());
    again.toggleRepeat();
    EXPECT_FALSE(engine.isRepeat());
    EXPECT_FALSE(environment.isRepeat());
}
TEST_F(PlayerViewModelTest, AddToPlaylistTargetsTheCurrentSongEachTimeAnew)
{
    PlayerViewModel screen(environment);
    screen.appear();
    screen.addToPlaylist();
    ASSERT_TRUE(screen.hasPlaylistTarget());
    // Each request builds a new target with its own id, holding just the current song.
    const QUuid first = screen.playlistTarget()->id;
    ASSERT_EQ(screen.playlistTarget()->songs.size(), 1);
    EXPECT_EQ(screen.playlistTarget()->songs.first().songLink, environment.currentSong()->songLink);
    screen.clearPlaylistTarget();
    EXPECT_FALSE(screen.hasPlaylistTarget());

    screen.addToPlaylist();
    EXPECT_NE(screen.playlistTarget()->id, first);

    environment.setCurrentSong(std::nullopt);
    screen.addToPlaylist();
    // With no current song the target is still made, but with no songs.
    EXPECT_TRUE(screen.playlistTarget()->songs.isEmpty());
}
// The pages are rebuilt from a new queue at once: the index must already point into it.
TEST_F(PlayerViewModelTest, ANewQueueComesWithTheIndexAlreadyInIt)
{
    environment.startQueue(songs(8), QStringLiteral("Songs"), 5);
    PlayerViewModel screen(environment);
    screen.appear();
    QList<int> seen;
    QList<int> expected;
    // When the pages are rebuilt from queueChanged, the screen's index must already name the
    // current song's place in the new queue.
    QObject::connect(&environment, &PlayerEnvironment::queueChanged, [&] {
        seen.append(screen.currentIndex());
        expected.append(static_cast<int>(*indexOfSong(environment.queue(), environment.currentSong()->songLink)));
    });
    // Each shuffle toggle reorders the active list and emits one queueChanged, six in all.
    for (int i = 0; i < 6; ++i)
        environment.toggleShuffle();
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(seen, expected);
}
} // namespace
