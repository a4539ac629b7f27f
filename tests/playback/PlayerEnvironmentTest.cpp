/*
 * Checks how PlayerEnvironment links a queue of songs, the playback engine, the fake audio player
 * and the favorites database. Each test starts a queue with startQueue and then usually calls
 * syncWithPlayer, as the player screen does when it appears. The tests then check the engine, the
 * player and the environment for the same song, position and flags. The engine row keeps growing
 * across appearances, so positions are compared after reducedPosition brings them back into the
 * active list. Deferred signals, such as the player being presented, only arrive after settle.
 */
#include "PlaybackFixture.h"

#include "playback/PlayQueue.h"
#include "playback/PlayerEnvironment.h"
#include "playback/SongInfoValues.h"
#include "store/Database.h"
#include "store/FavoriteHelpers.h"

#include <QSignalSpy>

using Command = RemoteCommandCenter::Command;

namespace {
class PlayerEnvironmentTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The path is kept so that FavoriteFollowsTheTable can open the same database the
        // environment writes to.
        databasePath = installDatabase();
    }

    // Plays `list` from `index` and shows the player screen, as a tap on a row does.
    void startAndShow(const SongQueue& list, qint64 index)
    {
        environment.startQueue(list, QStringLiteral("Songs"), index);
        // Until this call the environment's queue keeps the list order, even while shuffle plays a
        // different active order.
        environment.syncWithPlayer();
    }

    // Three files of one name in different folders.
    static QList<songInfoModel> namesakes()
    {
        // Entries 0, 1 and 3 share the file name Song.mp3 in different folders, so the tests
        // compare full paths to prove that the chosen entry, not just a namesake, is the one
        // played.
        return { song(QStringLiteral("/music/a/Song.mp3")), song(QStringLiteral("/music/b/Song.mp3")),
            song(QStringLiteral("/music/c/Other.mp3")), song(QStringLiteral("/music/d/Song.mp3")) };
    }

    [[nodiscard]] qint64 reducedPosition() const
    {
        // Brings the engine row back into the active list, e.g. row 301 with three songs gives 1,
        // and row -1 gives 2.
        return PlayQueue::wrapped(engine.currentIndexPath().row, environment.activeCount());
    }

    std::optional<QString> databasePath;
    // Built on the fixture's engine, so both see the same queue and player.
    PlayerEnvironment environment { engine };
};

TEST_F(PlayerEnvironmentTest, StartQueuePlaysTheChosenSongAndPresentsThePlayerLater)
{
    const auto list = songs(3);
    QSignalSpy presented(&environment, &PlayerEnvironment::isPlayerPresentedChanged);
    bool returned = false;
    bool screenSawReturn = false;
    // The handler runs syncWithPlayer as the shown screen would, and records whether startQueue
    // had already returned by then.
    QObject::connect(&environment, &PlayerEnvironment::isPlayerPresentedChanged, [&] {
        screenSawReturn = returned;
        environment.syncWithPlayer();
    });

    environment.startQueue(list, QStringLiteral("Favorite"), 2);
    returned = true;
    // The flag is set at once, but its change signal is held back until the event loop runs.
    EXPECT_EQ(presented.count(), 0);
    EXPECT_TRUE(environment.isPlayerPresented());
    EXPECT_EQ(engine.fileList().size(), 3);
    EXPECT_EQ(engine.PlaylistTitle(), QStringLiteral("Favorite"));
    EXPECT_EQ(engine.currentIndexPath().row, 2);
    EXPECT_EQ(environment.queue().size(), 3);
    EXPECT_EQ(environment.currentSong()->songLink, QStringLiteral("/music/song-2.mp3"));
    EXPECT_EQ(environment.playlistTitle(), QStringLiteral("Favorite"));
    EXPECT_TRUE(environment.isPlaying());
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-2.mp3"));
    EXPECT_TRUE(player()->isPlaying());
    // Each fake song lasts 180 seconds.
    EXPECT_EQ(environment.duration(), 180);

    settle();
    EXPECT_EQ(presented.count(), 1);
    // Proves the presentation was announced only after startQueue returned, not from inside it.
    EXPECT_TRUE(screenSawReturn);
}

TEST_F(PlayerEnvironmentTest, StartQueueIgnoresAnEmptyListAndAnIndexOutside)
{
    environment.startQueue(songs(2), QStringLiteral("Songs"), 1);
    FakeAudioPlayer* playing = player();
    // Index -1 and index 3 both fall outside a three-song list; with the empty list below, none of
    // these calls may replace what plays.
    for (const qint64 index : { qint64(-1), qint64(3) })
        environment.startQueue(songs(3), QStringLiteral("Other"), index);
    environment.startQueue(QList<songInfoModel> {}, QStringLiteral("Other"), 0);
    EXPECT_EQ(player(), playing);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_EQ(engine.fileList().size(), 2);
    EXPECT_EQ(environment.playlistTitle(), QStringLiteral("Songs"));
}

TEST_F(PlayerEnvironmentTest, StartQueueRestartsTheFileThatPlays)
{
    const auto list = songs(2);
    environment.startQueue(list, QStringLiteral("Songs"), 0);
    player()->setCurrentTime(95);
    environment.startQueue(list, QStringLiteral("Songs"), 0);
    // Starting the same file again builds a second player and lets the first go, instead of
    // seeking back.
    EXPECT_EQ(players.made.size(), 2);
    EXPECT_TRUE(players.made.first().isNull());
    EXPECT_EQ(player()->currentTime(), 0);
    EXPECT_TRUE(player()->isPlaying());
}

TEST_F(PlayerEnvironmentTest, TheQueueSharesTheGivenListAndIsComparedByIdentity)
{
    const auto list = songs(4);
    QSignalSpy changed(&environment, &PlayerEnvironment::queueChanged);
    // The queue takes list entries 3 and 1 in that order, so index 1 selects list entry 1.
    startAndShow(SongQueue(list, { 3, 1 }), 1);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(environment.queue().size(), 2);
    // The records themselves, not copies: a long list costs no more to start than a short one.
    EXPECT_EQ(&environment.queue().at(0), &list.at(3));
    EXPECT_EQ(&environment.queue().at(1), &list.at(1));
    EXPECT_EQ(environment.currentSong()->songLink, list.at(1).songLink);

    // The same list again is the same queue; an equal list of its own is a new one, announced
    // without comparing song by song.
    startAndShow(list, 0);
    startAndShow(list, 2);
    // Starting the identical list again, at a different index, emits no queueChanged.
    EXPECT_EQ(changed.count(), 2);
    // A fresh songs(4) is equal in content but is a separate list, so it counts as a new queue.
    startAndShow(songs(4), 2);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(PlayerEnvironmentTest, ShuffledStartPlaysTheChosenFile)
{
    // Shuffle is on before the queue starts, so the engine plays from ShuffleArray and its row
    // indexes that array.
    engine.toggleShuffle();
    // The shuffled order is random, so twenty rounds make a lucky order unlikely to hide a wrong
    // pick.
    for (int attempt = 0; attempt < 20; ++attempt) {
        environment.startQueue(namesakes(), QStringLiteral("Songs"), 1);
        ASSERT_EQ(playerFile(), QStringLiteral("/music/b/Song.mp3"));
        EXPECT_EQ(engine.ShuffleArray().at(engine.currentIndexPath().row).songLink, playerFile());
        // The list order shows until the player screen asks for the active list.
        EXPECT_EQ(environment.queue().at(1).songLink, QStringLiteral("/music/b/Song.mp3"));
    }
    environment.syncWithPlayer();
    EXPECT_EQ(environment.queue().at(reducedPosition()).songLink, QStringLiteral("/music/b/Song.mp3"));
}

TEST_F(PlayerEnvironmentTest, ShuffleFollowsTheFileThatPlaysBothWays)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        startAndShow(namesakes(), 3);
        FakeAudioPlayer* playing = player();
        environment.toggleShuffle();
        EXPECT_TRUE(environment.isShuffle());
        EXPECT_EQ(environment.currentSong()->songLink, QStringLiteral("/music/d/Song.mp3"));
        // indexPlay points into ShuffleArray while shuffle is on, and it must still land on the
        // playing file.
        EXPECT_EQ(engine.ShuffleArray().at(engine.indexPlay()).songLink, QStringLiteral("/music/d/Song.mp3"));
        EXPECT_EQ(environment.queue().size(), 4);
        environment.toggleShuffle();
        EXPECT_FALSE(environment.isShuffle());
        // Turning shuffle off drops the shuffled order and puts both row and indexPlay back on the
        // list position 3, without a new player.
        EXPECT_TRUE(engine.ShuffleArray().isEmpty());
        EXPECT_EQ(engine.currentIndexPath().row, 3);
        EXPECT_EQ(engine.indexPlay(), 3);
        EXPECT_EQ(player(), playing);
        EXPECT_TRUE(playing->isPlaying());
    }
}

TEST_F(PlayerEnvironmentTest, ASongListedTwiceMovesToItsFirstEntry)
{
    auto list = songs(3);
    // Song-1 now sits at both index 1 and index 3.
    list.append(list.at(1));
    startAndShow(list, 3);
    environment.toggleShuffle();
    environment.toggleShuffle();
    // After a shuffle round trip the playing song is found again at its first entry, 1, not at 3
    // where it started.
    EXPECT_EQ(engine.currentIndexPath().row, 1);
}

// One step case: a queue of count songs started at position, with repeat set, paused first unless
// playing, then a step forward if next and backward otherwise.
struct StepCase {
    const char* name;
    int count;
    qint64 position;
    bool repeat;
    bool playing;
    bool next;
    // What follows: the position reduced, and whether the song there plays.
    qint64 position2;
    bool playing2;
};

// Past the last song, next wraps to the first song and only keeps playing with repeat. Before the
// first song, previous wraps to the last and plays whatever repeat is, unless playback was paused.
const StepCase stepCases[] = {
    { "next while playing", 3, 0, false, true, true, 1, true },
    { "next while paused loads", 3, 0, false, false, true, 1, false },
    { "next past the last stops on the first", 3, 2, false, true, true, 0, false },
    { "next past the last with repeat", 3, 2, true, true, true, 0, true },
    { "next past the last with repeat while paused", 3, 2, true, false, true, 0, false },
    { "next on one song", 1, 0, false, true, true, 0, false },
    { "previous while playing", 3, 2, false, true, false, 1, true },
    { "previous before the first goes to the last", 3, 0, false, true, false, 2, true },
    { "previous before the first while paused", 3, 0, true, false, false, 2, false },
};

TEST_F(PlayerEnvironmentTest, TheScreensNextAndPrevious)
{
    for (const StepCase& c : stepCases) {
        SCOPED_TRACE(c.name);
        engine.setIsRepeat(c.repeat);
        // Repeat is set before the queue starts, so the step sees it.
        startAndShow(songs(c.count), c.position);
        if (!c.playing)
            environment.togglePlayPause();
        c.next ? environment.playNext() : environment.playPrevious();

        EXPECT_EQ(reducedPosition(), c.position2);
        // songs() names entry n /music/song-n.mp3, so the reduced position gives the expected
        // file.
        const QString file = QStringLiteral("/music/song-%1.mp3").arg(c.position2);
        EXPECT_EQ(environment.currentSong()->songLink, file);
        EXPECT_EQ(playerFile(), file);
        EXPECT_EQ(player()->isPlaying(), c.playing2);
        EXPECT_EQ(environment.isPlaying(), c.playing2);
        EXPECT_EQ(engine.isPlaying(), c.playing2);
    }
}

TEST_F(PlayerEnvironmentTest, TheEndOfASongAndTheDesktopMoveTheSharedState)
{
    startAndShow(songs(3), 0);
    // A song reaching its end moves the shared state just as playNext would.
    player()->finish();
    EXPECT_EQ(reducedPosition(), 1);
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-1.mp3"));
    EXPECT_EQ(environment.currentSong()->songLink, playerFile());
    EXPECT_TRUE(player()->isPlaying());

    // A remote command from the system media controls goes through the same engine, and the
    // environment follows it.
    EXPECT_EQ(command(Command::PreviousTrack), RemoteCommandCenter::Status::Success);
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-0.mp3"));
    EXPECT_EQ(environment.currentSong()->songLink, playerFile());
}

TEST_F(PlayerEnvironmentTest, SelectingWrapsBothWays)
{
    startAndShow(songs(3), 1);
    // -1 wraps to the last of three songs, and 3 wraps to the first.
    environment.selectSong(-1);
    EXPECT_EQ(engine.currentIndexPath().row, 2);
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-2.mp3"));
    environment.selectSong(3);
    EXPECT_EQ(engine.currentIndexPath().row, 0);
    // selectSong only moves the queue here; playSong below also starts playback after the pause.
    EXPECT_EQ(environment.currentSong()->songLink, QStringLiteral("/music/song-0.mp3"));

    environment.togglePlayPause();
    environment.playSong(2);
    EXPECT_TRUE(environment.isPlaying());
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-2.mp3"));
}

TEST_F(PlayerEnvironmentTest, EachAppearanceAddsAHundredRoundsAndKeepsTheSong)
{
    startAndShow(songs(3), 1);
    // Each appearance adds a hundred rounds of the list: 1 + 100 × 3 = 301, then 601. The row can
    // then step back without going below zero.
    EXPECT_EQ(engine.currentIndexPath().row, 301);
    engine.setIsRepeat(true);
    // The pause and the repeat flag are set on the engine directly; the next sync must bring both
    // to the environment.
    engine.pauseAndPublish();
    environment.syncWithPlayer();
    EXPECT_EQ(engine.currentIndexPath().row, 601);
    EXPECT_EQ(environment.currentSong()->songLink, QStringLiteral("/music/song-1.mp3"));
    EXPECT_TRUE(environment.isRepeat());
    EXPECT_FALSE(environment.isPlaying());
}

TEST_F(PlayerEnvironmentTest, PlayPauseStopsTheSliderTimerAndRestartsIt)
{
    // With no queue started, toggling has no player to act on and must not create one.
    environment.togglePlayPause();
    EXPECT_FALSE(engine.avPlayer());

    startAndShow(songs(1), 0);
    environment.togglePlayPause();
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_FALSE(environment.isPlaying());
    // The timer that feeds slider times stops on pause and starts again on play.
    EXPECT_FALSE(sliderTimerRuns());
    environment.togglePlayPause();
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_TRUE(sliderTimerRuns());
}

TEST_F(PlayerEnvironmentTest, TimesAndFlagsFollowTheEngine)
{
    QSignalSpy times(&environment, &PlayerEnvironment::currentTimeChanged);
    QSignalSpy repeats(&environment, &PlayerEnvironment::isRepeatChanged);
    QSignalSpy titles(&environment, &PlayerEnvironment::playlistTitleChanged);
    startAndShow(songs(1), 0);
    // The title is published once when the queue starts.
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(environment.playlistTitle(), QStringLiteral("Songs"));
    times.clear();
    player()->setCurrentTime(20);
    // One 250 ms tick of the slider timer yields exactly one time update, carrying the player's 20
    // seconds.
    scheduler.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(times.count(), 1);
    EXPECT_EQ(environment.currentTime(), 20);

    // A remote seek publishes its new time right away, without waiting for the next tick.
    command(Command::ChangePlaybackPosition, 40);
    EXPECT_EQ(times.count(), 2);
    EXPECT_EQ(environment.currentTime(), 40);

    engine.setIsRepeat(true);
    EXPECT_EQ(repeats.count(), 1);
    EXPECT_TRUE(environment.isRepeat());
}

TEST_F(PlayerEnvironmentTest, ASongThatCannotPlayIsShownAsNotPlaying)
{
    // The fake player factory refuses this file, so loading it leaves the engine without a player.
    players.unreadable.insert(QStringLiteral("/music/song-1.mp3"));
    startAndShow(songs(2), 0);
    player()->setCurrentTime(30);
    environment.playNext();
    EXPECT_FALSE(engine.avPlayer());
    EXPECT_FALSE(environment.isPlaying());
    EXPECT_EQ(environment.duration(), 0);
    EXPECT_EQ(environment.currentTime(), 0);
    // The song stays current so the screen still shows it, while time and duration read zero.
    EXPECT_EQ(environment.currentSong()->songLink, QStringLiteral("/music/song-1.mp3"));

    environment.playNext();
    // From the unreadable song-1 of two, next wraps to song-0 and plays again.
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-0.mp3"));
}

TEST_F(PlayerEnvironmentTest, FavoriteFollowsTheTable)
{
    // With no current song, toggling does nothing.
    environment.toggleFavorite();
    EXPECT_FALSE(environment.isFavorite());

    startAndShow(songs(2), 0);
    EXPECT_FALSE(environment.isFavorite());
    environment.toggleFavorite();
    EXPECT_TRUE(environment.isFavorite());
    Database database(databasePath);
    // Favorites are stored by file name, not by full path.
    EXPECT_TRUE(isFavorite(QStringLiteral("song-0.mp3"), database));

    environment.playNext();
    // The flag is looked up again for each current song rather than kept across songs.
    EXPECT_FALSE(environment.isFavorite());
    environment.playPrevious();
    EXPECT_TRUE(environment.isFavorite());
    environment.toggleFavorite();
    EXPECT_FALSE(environment.isFavorite());
    EXPECT_FALSE(isFavorite(QStringLiteral("song-0.mp3"), database));
}

TEST_F(PlayerEnvironmentTest, PublishedValuesReachQml)
{
    environment.startQueue(songs(2), QStringLiteral("Songs"), 1);
    EXPECT_EQ(playerFile(), QStringLiteral("/music/song-1.mp3"));
    environment.syncWithPlayer();
    // QML reads the song through a property that exposes it as a map; an unknown album shows as
    // "unknown".
    const QVariantMap song = environment.property("currentSong").toMap();
    EXPECT_EQ(song.value(QStringLiteral("songTitle")).toString(), QStringLiteral("song-1.mp3"));
    EXPECT_EQ(song.value(QStringLiteral("album")).toString(), QStringLiteral("unknown"));
    EXPECT_EQ(environment.property("queue").toList().size(), 2);
    QSignalSpy changed(&environment, &PlayerEnvironment::isPlayerPresentedChanged);
    environment.setProperty("isPlayerPresented", false);
    // The second identical write is no change, so only one signal is emitted.
    environment.setProperty("isPlayerPresented", false);
    EXPECT_EQ(changed.count(), 1);
}
} // namespace
