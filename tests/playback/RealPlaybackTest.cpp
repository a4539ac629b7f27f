/*
 * Plays a two-song queue of real short audio files through the engine. It waits, with a timeout,
 * for playback to move from the first song to the second and then back to the first, where
 * everything reports stopped. SetUp empties the player factory before it installs the database.
 * Each tone writes a 0.3 second file into the temporary folder and wraps it as a song.
 */
#include "PlaybackFixture.h"

#include "generator/AudioFixture.h"
#include "playback/PlayerEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// The engine with the real player on the null output: songs end by themselves, and each end
// replaces the player from inside the player's own callback.
class RealPlaybackTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        AudioPlayer::setFactory({});
        installDatabase();
    }

    songInfoModel tone(const QString& name)
    {
        const QString path = dir.filePath(name);
        // An empty answer from writeAudioFixture means the file was written.
        EXPECT_TRUE(writeAudioFixture(path, { .durationSeconds = 0.3 }).isEmpty());
        return song(path);
    }

    QTemporaryDir dir;
    PlayerEnvironment environment { engine };
};

TEST_F(RealPlaybackTest, AQueuePlaysThroughAndStopsOnTheFirstSong)
{
    const QList<songInfoModel> list { tone(QStringLiteral("one.flac")), tone(QStringLiteral("two.mp3")) };
    environment.startQueue(list, QStringLiteral("Songs"), 0);
    ASSERT_TRUE(engine.avPlayer());
    EXPECT_TRUE(engine.avPlayer()->isPlaying());
    EXPECT_NEAR(environment.duration(), 0.3, 0.05);

    ASSERT_TRUE(QTest::qWaitFor([&] { return playerFile() == *list.at(1).songLink; }, 3000));
    EXPECT_TRUE(engine.avPlayer()->isPlaying());
    // After the last song ends, the queue returns to its first song without playing it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playerFile() == *list.at(0).songLink; }, 3000));
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(engine.avPlayer()->isPlaying());
    EXPECT_FALSE(environment.isPlaying());
    EXPECT_EQ(environment.currentSong()->songLink, list.at(0).songLink);
}
} // namespace
