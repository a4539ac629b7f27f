/*
 * Tests the `PlaybackEngine` alone over the fixture's fake players, manual scheduler, held artwork
 * loads and command center. A table drives every way of stepping: remote next and previous, the
 * end of a song, a decode error. It checks the row, whether a new player was made and whether it
 * sounds. Other tests cover start against load, songs that cannot be opened, finishes from
 * replaced players, the end of the queue, the slider timer, remote play and seek, and output
 * devices. Later ones cover what the desktop and Now Playing read, late artwork, audio-session
 * interruptions and full-screen ads. `player()` is always the newest player made, so checks on it
 * follow each replacement.
 */
#include "PlaybackFixture.h"
#include "support/ConsoleCapture.h"
#include "support/FakeAudioOutputDevices.h"

#include "platform/core/ApplicationState.h"
#include "platform/core/Console.h"
#include "playback/PlayerEnvironment.h"
#include "store/ArtworkSource.h"

#include <QSignalSpy>

#include <algorithm>
#include <chrono>

using Command = RemoteCommandCenter::Command;
using Status = RemoteCommandCenter::Status;
using namespace std::chrono_literals;

namespace {
using PlayerEngineTest = PlaybackFixture;

// The four ways a step away from the held song can be triggered.
enum class Action { RemoteNext, RemotePrevious, SongEnd, DecodeError };

// What the engine did about the song: started it (a new player that plays, or the held one
// resumed), loaded it (a new player that waits), or nothing.
enum class Request { Start, Load, None };

struct StepCase {
    const char* name;
    // The queue's length; 0 checks the commands on an empty queue.
    int count;
    // The row set just before acting, which may lie past the list's end.
    qint64 position;
    bool repeat;
    bool shuffle;
    bool playing;
    Action action;
    // What follows.
    Status status;
    qint64 position2;
    Request request;
    bool playing2;
    // The song the player holds afterwards, by its index in the active list; -1 for the very
    // player it held before.
    int file;
};

// Short names that keep the table rows on few lines.
constexpr Request start = Request::Start;
constexpr Request load = Request::Load;

// One rule for every way to step, the desktop's, the screen's and the end of a song: the next or
// previous song is started while playback runs and loaded while it waits, and past the last song
// without repeat the first is loaded and waits.
const StepCase stepCases[] = {
    { "next moves on", 3, 0, false, false, true, Action::RemoteNext, Status::Success, 1, start, true, 1 },
    { "next past the last loads the first", 3, 2, false, false, true, Action::RemoteNext, Status::Success, 0, load,
        false, 0 },
    { "next past the last with repeat", 3, 2, true, false, true, Action::RemoteNext, Status::Success, 0, start, true,
        0 },
    { "next wraps at the top of the range", 3, 599, true, false, true, Action::RemoteNext, Status::Success, 0, start,
        true, 0 },
    { "next at the top without repeat", 3, 599, false, false, true, Action::RemoteNext, Status::Success, 0, load, false,
        0 },
    { "next above the range stores the reduced position", 3, 301, false, false, true, Action::RemoteNext,
        Status::Success, 2, start, true, 2 },
    { "next on one song stops and loads it", 1, 0, false, false, true, Action::RemoteNext, Status::Success, 0, load,
        false, 0 },
    { "next on one song with repeat resumes it", 1, 0, true, false, true, Action::RemoteNext, Status::Success, 0, start,
        true, -1 },
    { "next while paused loads", 3, 0, false, false, false, Action::RemoteNext, Status::Success, 1, load, false, 1 },
    { "next in the shuffled list", 3, 1, false, true, true, Action::RemoteNext, Status::Success, 2, start, true, 2 },
    { "next on an empty queue", 0, 0, false, false, false, Action::RemoteNext, Status::CommandFailed, 0, Request::None,
        false, -1 },
    { "previous moves back", 3, 1, false, false, true, Action::RemotePrevious, Status::Success, 0, start, true, 0 },
    { "previous before the first goes to the last", 3, 0, false, false, true, Action::RemotePrevious, Status::Success,
        2, start, true, 2 },
    { "previous before the first while paused", 3, 0, true, false, false, Action::RemotePrevious, Status::Success, 2,
        load, false, 2 },
    { "previous on one song resumes it", 1, 0, false, false, true, Action::RemotePrevious, Status::Success, 0, start,
        true, -1 },
    { "previous in the shuffled list", 3, 1, true, true, true, Action::RemotePrevious, Status::Success, 0, start, true,
        0 },
    { "previous on an empty queue", 0, 0, false, false, false, Action::RemotePrevious, Status::CommandFailed, 0,
        Request::None, false, -1 },
    { "end moves on", 3, 0, false, false, true, Action::SongEnd, Status::Success, 1, start, true, 1 },
    { "end of the last loads the first", 3, 2, false, false, true, Action::SongEnd, Status::Success, 0, load, false,
        0 },
    { "end of the last with repeat", 3, 2, true, false, true, Action::SongEnd, Status::Success, 0, start, true, 0 },
    { "end of one song with repeat resumes it", 1, 0, true, false, true, Action::SongEnd, Status::Success, 0, start,
        true, -1 },
    { "end of one song stops and loads it", 1, 0, false, false, true, Action::SongEnd, Status::Success, 0, load, false,
        0 },
    { "end above the range stores the reduced position", 3, 301, false, false, true, Action::SongEnd, Status::Success,
        2, start, true, 2 },
    { "end in the shuffled list", 3, 0, false, true, true, Action::SongEnd, Status::Success, 1, start, true, 1 },
    { "a decode error ends the song", 3, 0, false, false, true, Action::DecodeError, Status::Success, 1, start, true,
        1 },
};

TEST_F(PlayerEngineTest, NextPreviousAndTheEndOfASong)
{
    for (const StepCase& c : stepCases) {
        SCOPED_TRACE(c.name);
        // Shuffle is a toggle, so it is turned off before the queue is replaced and each case
        // starts unshuffled.
        if (engine.isShuffle())
            engine.toggleShuffle();
        // Replacing the queue drops the player, so each case starts from none.
        queue(songs(c.count));
        // Toggled after the queue is in place, so the active list is the shuffled one the case
        // expects.
        if (c.shuffle)
            engine.toggleShuffle();
        engine.setIsRepeat(c.repeat);
        // Taken after the shuffle; the expected file is read from it by index.
        const auto& active = engine.activeList();
        if (c.count > 0) {
            // The guard keeps an empty queue from a modulo by zero.
            engine.startGettingDownloadSongInformation(c.position % c.count);
            if (!c.playing)
                engine.pauseAndPublish();
        }
        // Set after the start, so the row the step moves from is the case's raw position.
        engine.setCurrentRow(c.position);
        FakeAudioPlayer* before = player();
        // `made` keeps every player the fakes created, so the difference counts the players this
        // step made.
        const qsizetype playersBefore = players.made.size();

        Status status = Status::Success;
        switch (c.action) {
        case Action::RemoteNext:
            status = command(Command::NextTrack);
            break;
        case Action::RemotePrevious:
            status = command(Command::PreviousTrack);
            break;
        case Action::SongEnd:
            // Ends the held player as if the song ran out.
            before->finish();
            break;
        case Action::DecodeError:
            before->failDecoding();
            break;
        }

        EXPECT_EQ(status, c.status);
        // For example, row 2 of 3 without repeat moves to row 0; with repeat it moves to 0 as
        // well, but starts instead of loading.
        EXPECT_EQ(engine.currentIndexPath().row, c.position2);
        const qsizetype newPlayers = players.made.size() - playersBefore;
        switch (c.request) {
        case Request::Start:
            // A start that resumes the held player makes none; a start of another file makes
            // exactly one.
            EXPECT_EQ(newPlayers, c.file < 0 ? 0 : 1);
            ASSERT_TRUE(player());
            EXPECT_TRUE(player()->isPlaying());
            break;
        case Request::Load:
            EXPECT_EQ(newPlayers, 1);
            ASSERT_TRUE(player());
            EXPECT_FALSE(player()->isPlaying());
            break;
        case Request::None:
            EXPECT_EQ(newPlayers, 0);
            break;
        }
        // An empty queue holds no player, so the remaining checks do not apply.
        if (c.count == 0)
            continue;
        EXPECT_EQ(engine.isPlaying(), c.playing2);
        // The slider timer must run exactly when the engine says the song plays.
        EXPECT_EQ(sliderTimerRuns(), c.playing2);
        if (c.file < 0) {
            EXPECT_EQ(player(), before);
        } else {
            EXPECT_EQ(playerFile(), *active.at(c.file).songLink);
        }
    }
}

TEST_F(PlayerEngineTest, StartResumesTheFileItHoldsAndLoadAlwaysReloads)
{
    // The second file stands twice in the queue: a start of its other entry must resume it.
    auto list = songs(2);
    // Entries 1 and 2 hold the same file.
    list.append(list.at(1));
    queue(list);
    engine.startGettingDownloadSongInformation(1);
    FakeAudioPlayer* first = player();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->prepared);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(engine.indexPlay(), 1);
    // A moved position and a pause make a resume tell apart from a reopen, which would start at 0
    // and make a new player.
    first->setCurrentTime(42);
    first->pause();

    // The same player, its 42 seconds and index 1 are all kept: a start of a file the engine holds
    // resumes it.
    engine.startGettingDownloadSongInformation(5);
    EXPECT_EQ(player(), first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->currentTime(), 42);
    EXPECT_EQ(engine.indexPlay(), 1);

    // The load ends the sound of the player it replaces.
    engine.GettingInformation(2);
    EXPECT_EQ(players.made.size(), 2);
    // The first entry is a guarded pointer, nulled once the engine destroyed that player.
    EXPECT_TRUE(players.made.first().isNull());
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_EQ(player()->currentTime(), 0);
    EXPECT_EQ(engine.indexPlay(), 2);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(sliderTimerRuns());
}

TEST_F(PlayerEngineTest, SongsWithoutAFileAndAnEmptyQueueAreIgnored)
{
    auto list = songs(2);
    // Song 1 now has no file, so neither a start nor a load of it can make a player.
    list[1].songLink.reset();
    queue(list);
    engine.startGettingDownloadSongInformation(1);
    engine.GettingInformation(3);
    EXPECT_TRUE(players.made.isEmpty());
    EXPECT_EQ(engine.indexPlay(), -1);
    queue({});
    engine.startGettingDownloadSongInformation(0);
    engine.GettingInformation(0);
    EXPECT_TRUE(players.made.isEmpty());
    // Nothing ignored may republish the state.
    EXPECT_EQ(republished.size(), 0);
}

TEST_F(PlayerEngineTest, ASongThatCannotBeOpenedSilencesThePreviousOneAndSaysWhy)
{
    const ConsoleCapture console;
    queue(songs(2));
    players.unreadable.insert(QStringLiteral("/music/song-1.mp3"));
    engine.startGettingDownloadSongInformation(0);
    ASSERT_TRUE(player());
    // Cleared so the count covers only what the finish causes.
    republished.clear();

    player()->finish();
    // The engine keeps no player for a file that cannot be opened, and the old one is destroyed,
    // so song 0 stops sounding.
    EXPECT_FALSE(engine.avPlayer());
    EXPECT_TRUE(players.made.first().isNull());
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(engine.indexPlay(), 1);
    // One republish for the move onto the unopenable song.
    EXPECT_EQ(republished.size(), 1);

    engine.GettingInformation(1);
    EXPECT_FALSE(engine.avPlayer());
    const QString why = QStringLiteral("Could not play the song file /music/song-1.mp3: unreadable");
    // Each attempt to open the song prints the reason once: the move by the finish and the load.
    EXPECT_EQ(console.lines, QStringList({ why, why }));
}

TEST_F(PlayerEngineTest, ASongThatStopsUndecodableSaysWhyAndTheNextPlays)
{
    const ConsoleCapture console;
    queue(songs(2));
    engine.startGettingDownloadSongInformation(0);
    // A decode error is taken as the end of the song: the reason is printed and the next song
    // starts.
    player()->failDecoding();
    EXPECT_EQ(console.lines, QStringList({ "Could not play the song file /music/song-0.mp3: damaged data" }));
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-1.mp3"));
    EXPECT_TRUE(engine.isPlaying());
}

TEST_F(PlayerEngineTest, AFinishFromAReplacedPlayerIsIgnored)
{
    const ConsoleCapture console;
    queue(songs(3));
    engine.startGettingDownloadSongInformation(0);
    // Made directly and not by the fakes, so it is never the engine's player even though it holds
    // the same file.
    FakeAudioPlayer stale(QUrl::fromLocalFile(QStringLiteral("/music/song-0.mp3")), 100);
    stale.setDelegate(&engine);
    republished.clear();
    stale.finish();
    stale.failDecoding();
    // Neither its finish nor its decode error may move the queue, print or republish.
    EXPECT_TRUE(republished.isEmpty());
    EXPECT_TRUE(console.lines.isEmpty());
    EXPECT_EQ(engine.currentIndexPath().row, 0);
    EXPECT_TRUE(player()->isPlaying());
}

TEST_F(PlayerEngineTest, TheEndOfTheQueueLoadsTheFirstSongWithoutPlaying)
{
    queue(songs(2));
    engine.setCurrentRow(1);
    engine.startGettingDownloadSongInformation(1);
    FakeAudioPlayer* last = player();
    republished.clear();

    // The end of the last song without repeat wraps to the first and loads it without playing.
    last->finish();
    EXPECT_EQ(engine.currentIndexPath().row, 0);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-0.mp3"));
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_EQ(player()->currentTime(), 0);
    // The load republishes the state; the slider timer rests until the song plays again.
    EXPECT_EQ(republished.size(), 1);
    EXPECT_FALSE(sliderTimerRuns());
    ASSERT_TRUE(nowPlaying.nowPlayingInfo());
    EXPECT_EQ(nowPlaying.nowPlayingInfo()->title, QStringLiteral("song-0.mp3"));

    // The loaded player is kept, so Play starts it where it waits.
    EXPECT_EQ(command(Command::Play), Status::Success);
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_TRUE(engine.isPlaying());
}

TEST_F(PlayerEngineTest, TheSliderTimerTicksWhileTheSongSounds)
{
    queue(songs(1));
    engine.startGettingDownloadSongInformation(0);
    ASSERT_TRUE(sliderTimerRuns());
    // Manual time: one second of advance gives four ticks.
    scheduler.advance(1000ms);
    EXPECT_EQ(ticks.size(), 4);

    // It runs exactly while the song sounds, whoever pauses or plays it.
    command(Command::Pause);
    // A pause unschedules the timer and a play schedules it again.
    EXPECT_FALSE(sliderTimerRuns());
    command(Command::Play);
    EXPECT_TRUE(sliderTimerRuns());
}

TEST_F(PlayerEngineTest, RemotePlayPauseAndPositionNeedAPlayer)
{
    // With no player, play, pause and seek all fail.
    EXPECT_EQ(command(Command::Play), Status::CommandFailed);
    EXPECT_EQ(command(Command::Pause), Status::CommandFailed);
    EXPECT_EQ(command(Command::ChangePlaybackPosition, 10), Status::CommandFailed);

    queue(songs(1));
    engine.startGettingDownloadSongInformation(0);
    EXPECT_EQ(command(Command::Pause), Status::Success);
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(command(Command::Play), Status::Success);
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_TRUE(engine.isPlaying());

    EXPECT_EQ(command(Command::ChangePlaybackPosition, 30), Status::Success);
    EXPECT_EQ(player()->currentTime(), 30);
    EXPECT_EQ(command(Command::ChangePlaybackPosition, 1000), Status::Success);
    // Positions are clamped to the song: 1000 becomes 180, the fake player's duration, and -4
    // becomes 0.
    EXPECT_EQ(player()->currentTime(), 180);
    EXPECT_EQ(command(Command::ChangePlaybackPosition, -4), Status::Success);
    EXPECT_EQ(player()->currentTime(), 0);
    // A position change without a time fails.
    EXPECT_EQ(command(Command::ChangePlaybackPosition), Status::CommandFailed);
}

// A song plays only where it can sound: with the last output device gone, every way to play leaves
// it paused; once a device is there again, a player made for the one that went is made anew for
// it, where the song stood.
TEST_F(PlayerEngineTest, PlayNeedsAnOutputDevice)
{
    struct Way {
        const char* name;
        std::function<void()> play;
    };
    // Built over the fixture's engine so the screen's button takes the same path as the other
    // ways.
    PlayerEnvironment environment { engine };
    const Way ways[] = {
        { "remote play", [this] { command(Command::Play); } },
        { "the screen's play button", [&environment] { environment.togglePlayPause(); } },
        { "the song's row", [this] { engine.startGettingDownloadSongInformation(0); } },
    };
    FakeAudioOutputDevices devices { { "speakers" } };
    // The engine checks this list before letting any way play.
    engine.setOutputDevices(&devices);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from a fresh queue, one speaker and a playing song.
        queue(songs(1));
        devices.setOutputs({ "speakers" });
        players.device = "speakers";
        engine.startGettingDownloadSongInformation(0);
        FakeAudioPlayer* first = player();
        ASSERT_TRUE(first);
        first->setCurrentTime(42);
        command(Command::Pause);
        way.play();
        // With the device still listed, every way resumes the held player and does not make a new
        // one.
        EXPECT_EQ(player(), first) << "the device is still there";
        EXPECT_TRUE(engine.isPlaying());
        command(Command::Pause);

        // With no output left, play must neither start the player nor lose its 42 seconds.
        devices.setOutputs({});
        way.play();
        EXPECT_EQ(player(), first);
        EXPECT_FALSE(first->isPlaying());
        EXPECT_FALSE(engine.isPlaying());
        EXPECT_EQ(first->currentTime(), 42);

        devices.setOutputs({ "headphones" });
        // Set before play so the player made anew reports the new device.
        players.device = "headphones";
        way.play();
        ASSERT_TRUE(player());
        // The player made for the gone device is replaced, and the new one carries the old
        // position.
        EXPECT_NE(player(), first);
        EXPECT_EQ(player()->outputDevice(), "headphones");
        EXPECT_EQ(playerFile(), "/music/song-0.mp3");
        EXPECT_EQ(player()->currentTime(), 42);
        EXPECT_TRUE(player()->isPlaying());
        EXPECT_TRUE(engine.isPlaying());
    }
}

// The desktop reads the engine's flag, as the screens do, and hears of each change at once.
TEST_F(PlayerEngineTest, TheDesktopReadsTheEngine)
{
    using State = NowPlayingInfoCenter::PlaybackState;
    QSignalSpy changes(&nowPlaying, &NowPlayingInfoCenter::playerStateChanged);
    // Before any queue there is no player, so the desktop reads Stopped.
    EXPECT_EQ(nowPlaying.readPlayer().state, State::Stopped);
    queue(songs(1));
    engine.startGettingDownloadSongInformation(0);
    player()->setCurrentTime(12);
    EXPECT_EQ(nowPlaying.readPlayer().state, State::Playing);
    EXPECT_EQ(nowPlaying.readPlayer().position, 12);
    // Only the start changed the state; moving the position emits no change.
    EXPECT_EQ(changes.count(), 1);
    command(Command::Pause);
    EXPECT_EQ(nowPlaying.readPlayer().state, State::Paused);
    EXPECT_EQ(changes.count(), 2);
    command(Command::Pause);
    // A second pause leaves the state as it was, so no change is sent.
    EXPECT_EQ(changes.count(), 2);
}

using NowPlayingTest = PlaybackFixture;

TEST_F(NowPlayingTest, ShowsTheSongAndThePlayer)
{
    engine.updateNowPlayingInfo();
    // With no song held, no Now Playing info is set.
    EXPECT_FALSE(nowPlaying.nowPlayingInfo());

    queue(songs(2));
    engine.startGettingDownloadSongInformation(1);
    const auto& info = nowPlaying.nowPlayingInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, QStringLiteral("song-1.mp3"));
    EXPECT_EQ(info->artist, QStringLiteral("Tunevale"));
    // 180 is the fake player's duration.
    EXPECT_EQ(info->playbackDuration, 180);
    EXPECT_EQ(info->elapsedPlaybackTime, 0);
    EXPECT_EQ(info->playbackRate, 1.0F);
}

TEST_F(NowPlayingTest, CachedArtworkShowsAtOnce)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A cache hit for song 0 makes the artwork show with the rest of the info.
    ArtworkSource::shared().cached = [red](const QString& path, bool) {
        return path == QLatin1String("/music/song-0.mp3") ? std::optional(red) : std::nullopt;
    };
    queue(songs(1));
    engine.startGettingDownloadSongInformation(0);
    ASSERT_TRUE(nowPlaying.nowPlayingInfo()->artwork);
    EXPECT_EQ(nowPlaying.nowPlayingInfo()->artwork->pixel(0, 0), red.pixel(0, 0));
    // With the cache hit, no load is queued.
    EXPECT_TRUE(artworkLoads.tasks.isEmpty());
}

TEST_F(NowPlayingTest, LateArtworkIsMergedOnlyWhileItsFilePlays)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue = red.copy();
    blue.fill(Qt::blue);
    ArtworkSource::shared().cached = [](const QString&, bool) { return std::nullopt; };
    ArtworkSource::shared().load
        = [&](const QString& path, bool) { return path == QLatin1String("/music/song-0.mp3") ? blue : red; };
    // 0 stands for no info or no artwork.
    const auto artworkColour = [&] {
        const auto& info = nowPlaying.nowPlayingInfo();
        return info && info->artwork ? info->artwork->pixel(0, 0) : 0U;
    };
    queue(songs(2));
    engine.startGettingDownloadSongInformation(1);
    EXPECT_EQ(artworkColour(), 0U);
    ASSERT_EQ(artworkLoads.tasks.size(), 1);
    // The load for song 1 runs while song 1 is held, so its artwork is merged.
    artworkLoads.run(0);
    EXPECT_EQ(artworkColour(), red.pixel(0, 0));

    // Song 0's artwork arrives after song 1 has been loaded again: it is dropped.
    engine.startGettingDownloadSongInformation(0);
    // Loading another song clears the artwork until that song's load finishes.
    EXPECT_EQ(artworkColour(), 0U);
    engine.GettingInformation(1);
    // Three loads are queued: song 1's first load, then song 0 and song 1 again.
    ASSERT_EQ(artworkLoads.tasks.size(), 3);
    artworkLoads.run(2);
    EXPECT_EQ(artworkColour(), red.pixel(0, 0));
    // Song 0's load finishes after song 1 was loaded again, so it is dropped and song 1's artwork
    // stays.
    artworkLoads.run(1);
    EXPECT_EQ(nowPlaying.nowPlayingInfo()->title, QStringLiteral("song-1.mp3"));
    EXPECT_EQ(artworkColour(), red.pixel(0, 0));
}

// Each test starts with one song playing from its start.
class InterruptionTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        queue(songs(1));
        engine.startGettingDownloadSongInformation(0);
    }
    // Clears the application-state override a test may set, before the base tears the rest down.
    void TearDown() override
    {
        ApplicationState::setOverride(std::nullopt);
        PlaybackFixture::TearDown();
    }

    // `settle` lets the engine handle the posted notification before the test checks it.
    void interrupt() { session.postInterruptionBegan(), settle(); }
    void endInterruption(bool shouldResume) { session.postInterruptionEnded(shouldResume), settle(); }
};

TEST_F(InterruptionTest, ResumesWhenAllowedAndTheSessionComesBack)
{
    struct Case {
        const char* name;
        bool playing;
        bool shouldResume;
        Qt::ApplicationState state;
        bool activationFails;
        bool resumes;
    };
    // It resumes when the end says it should, or without that when the app is active. It never
    // resumes if the session cannot be activated, nor if nothing played before.
    const Case cases[] = {
        { "should resume in the background", true, true, Qt::ApplicationHidden, false, true },
        { "no resume flag while active", true, false, Qt::ApplicationActive, false, true },
        { "no resume flag in the background", true, false, Qt::ApplicationHidden, false, false },
        { "the session cannot be activated", true, true, Qt::ApplicationActive, true, false },
        { "nothing played", false, true, Qt::ApplicationActive, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationState::setOverride(c.state);
        session.failActivation = c.activationFails;
        // The same player carries over from case to case; this sets the state each case starts
        // from.
        c.playing ? command(Command::Play) : command(Command::Pause);
        // Cleared so the counts cover only the interruption and its end.
        republished.clear();

        interrupt();
        EXPECT_EQ(engine.wasPlayingBeforeInterruption(), c.playing);
        EXPECT_FALSE(player()->isPlaying());
        EXPECT_FALSE(engine.isPlaying());
        EXPECT_FALSE(sliderTimerRuns());
        // The interruption republishes once even when nothing was playing.
        EXPECT_EQ(republished.size(), 1);

        endInterruption(c.shouldResume);
        EXPECT_EQ(player()->isPlaying(), c.resumes);
        EXPECT_EQ(engine.isPlaying(), c.resumes);
        EXPECT_EQ(sliderTimerRuns(), c.resumes);
        // The end always clears the flag, so a later end cannot resume.
        EXPECT_FALSE(engine.wasPlayingBeforeInterruption());
        EXPECT_EQ(republished.size(), c.resumes ? 2 : 1);
    }
}

TEST_F(InterruptionTest, ALaterEndDoesNotResumeWhatTheFirstLeftPaused)
{
    ApplicationState::setOverride(Qt::ApplicationHidden);
    interrupt();
    endInterruption(false);
    endInterruption(true);
    // The first end cleared the flag, so the second, though it allows a resume, finds nothing to
    // resume.
    EXPECT_FALSE(player()->isPlaying());
}

TEST_F(InterruptionTest, ANotificationWithoutATypeIsOnlyPrinted)
{
    QStringList lines;
    // Lines printed through `Console` are captured; the sink is cleared before the check.
    Console::setSink([&](const QString& line) { lines.append(line); });
    NotificationCenter::defaultCenter().post(audioSessionInterruptionNotification,
        QVariant::fromValue<QObject*>(&session), { { audioSessionInterruptionOptionKey, 1 } });
    NotificationCenter::defaultCenter().post(audioSessionInterruptionNotification,
        QVariant::fromValue<QObject*>(&session), { { audioSessionInterruptionTypeKey, QStringLiteral("x") } });
    settle();
    Console::setSink(nullptr);
    EXPECT_EQ(lines,
        QStringList({ QStringLiteral("notification.userInfo?[AVAudioSessionInterruptionTypeKey] nil"),
            QStringLiteral("notification.userInfo?[AVAudioSessionInterruptionTypeKey] x") }));
    EXPECT_TRUE(player()->isPlaying());
}

TEST_F(PlayerEngineTest, FullScreenAdsPauseAndResumeOnlyWhatPlayed)
{
    const CoveringAd ad;
    queue(songs(1));
    engine.pauseForFullScreenAd(&ad);
    engine.resumeAfterFullScreenAd(&ad);
    // With no player, an ad has nothing to pause or resume, so nothing is republished.
    EXPECT_TRUE(republished.isEmpty());

    engine.startGettingDownloadSongInformation(0);
    republished.clear();
    engine.pauseForFullScreenAd(&ad);
    EXPECT_TRUE(engine.wasPlayingBeforeAd());
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_FALSE(engine.isPlaying());
    // The slider timer is gone altogether, not just unscheduled.
    EXPECT_FALSE(engine.timer());
    EXPECT_EQ(republished.size(), 1);

    // The session's refusal does not keep the song paused after an ad.
    session.failActivation = true;
    engine.resumeAfterFullScreenAd(&ad);
    EXPECT_FALSE(engine.wasPlayingBeforeAd());
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_TRUE(sliderTimerRuns());
    // The activation is tried once, and its refusal does not stop the resume, unlike the end of an
    // interruption.
    EXPECT_EQ(session.activationCount, 1);
    EXPECT_EQ(republished.size(), 2);

    // Paused by the user: the ad leaves it paused.
    command(Command::Pause);
    // Nothing played when the ad covered the app, so its close resumes nothing.
    engine.pauseForFullScreenAd(&ad);
    engine.resumeAfterFullScreenAd(&ad);
    EXPECT_FALSE(player()->isPlaying());
}

// One ad can present over another: the music comes back when the last one covering the app
// closes, and an ad that never covered it (it failed to present) brings back nothing.
TEST_F(PlayerEngineTest, MusicResumesWhenTheLastCoveringAdCloses)
{
    const CoveringAd a;
    const CoveringAd b;
    struct Call {
        bool pause;
        const FullScreenAd* ad;
        bool playingAfter;
    };
    const struct {
        const char* name;
        QList<Call> calls;
    } cases[] = {
        { "closed in the order shown",
            { { true, &a, false }, { true, &b, false }, { false, &b, false }, { false, &a, true } } },
        { "the first closes first",
            { { true, &a, false }, { true, &b, false }, { false, &a, false }, { false, &b, true } } },
        { "one failed to present", { { true, &a, false }, { false, &b, false }, { false, &a, true } } },
        { "closed twice",
            { { true, &a, false }, { false, &a, true }, { true, &b, false }, { false, &a, false },
                { false, &b, true } } },
    };
    queue(songs(1));
    engine.startGettingDownloadSongInformation(0);
    // The cases run in turn on the same player; each ends playing, which the next case's first
    // check needs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(player()->isPlaying());
        for (const Call& call : c.calls) {
            // A pause names the ad that covers the app; a resume names the one that closes.
            if (call.pause)
                engine.pauseForFullScreenAd(call.ad);
            else
                engine.resumeAfterFullScreenAd(call.ad);
            EXPECT_EQ(player()->isPlaying(), call.playingAfter);
        }
    }
}
} // namespace
