#include "platform/audio/AudioPlayer.h"
#include "generator/AudioFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>

namespace {
// The audio thread tells the main thread of a song's end with a call queued on the application
// object. This runs `action` once such a call has been queued and is about to be delivered: the
// main thread acts before it hears of the end.
class BeforeQueuedEnd final : public QObject {
public:
    explicit BeforeQueuedEnd(std::function<void()> action)
        : action_(std::move(action))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BeforeQueuedEnd() override { QCoreApplication::instance()->removeEventFilter(this); }

    [[nodiscard]] bool ran() const { return !action_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (action_ && watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            std::exchange(action_, nullptr)();
        return false;
    }

private:
    std::function<void()> action_;
};

struct RecordingDelegate final : AudioPlayerDelegate {
    void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) override
    {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        EXPECT_TRUE(successfully);
        finished.append(player);
    }
    void audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString&) override { failed.append(player); }

    QList<AudioPlayer*> finished;
    QList<AudioPlayer*> failed;
};

class AudioPlayerTest : public ::testing::TestWithParam<const char*> {
protected:
    QString tone(const QString& name, double seconds)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeAudioFixture(path, { .durationSeconds = seconds }).isEmpty()) << name.toStdString();
        return path;
    }

    std::unique_ptr<AudioPlayer> open(const QString& path)
    {
        QString error;
        auto player = AudioPlayer::make(QUrl::fromLocalFile(path), &error);
        EXPECT_TRUE(player) << error.toStdString();
        if (player)
            player->setDelegate(&delegate);
        return player;
    }

    QTemporaryDir dir;
    RecordingDelegate delegate;
};

TEST_P(AudioPlayerTest, OpensSeeksAndFinishesBackAtTheStart)
{
    auto player = open(tone(QStringLiteral("tone.") + GetParam(), 1.0));
    ASSERT_TRUE(player);
    EXPECT_NEAR(player->duration(), 1.0, 0.06);
    EXPECT_EQ(player->currentTime(), 0);
    EXPECT_FALSE(player->isPlaying());

    player->setCurrentTime(0.5);
    EXPECT_EQ(player->currentTime(), 0.5);
    player->setCurrentTime(-3);
    EXPECT_EQ(player->currentTime(), 0);
    player->setCurrentTime(60);
    EXPECT_EQ(player->currentTime(), player->duration());

    player->setCurrentTime(player->duration() - 0.2);
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.finished.isEmpty(); }, 3000));
    EXPECT_EQ(delegate.finished.first(), player.get());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0);
    // Playing again from the start shows the audio thread past everything it did for the end;
    // whatever it sent before is then delivered by one more pass of the event loop.
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->currentTime() > 0.05; }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.finished.size(), 1);
    EXPECT_TRUE(delegate.failed.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioPlayerTest, ::testing::Values("mp3", "flac", "m4a", "wav", "ogg"));

using AudioPlayerPlaybackTest = AudioPlayerTest;

TEST_F(AudioPlayerPlaybackTest, TimeRunsWhilePlayingAndStandsWhilePaused)
{
    auto player = open(tone(QStringLiteral("tone.flac"), 2.0));
    ASSERT_TRUE(player);
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->currentTime() > 0.15; }, 2000));
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    // The audio thread stops the clock as soon as it hears of the pause.
    const auto standsStill = [&] {
        const double before = player->currentTime();
        QTest::qWait(40);
        return player->currentTime() == before;
    };
    ASSERT_TRUE(QTest::qWaitFor(standsStill, 2000));
    const double paused = player->currentTime();
    EXPECT_LT(paused, 1.0);

    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->currentTime() > paused + 0.1; }, 2000));
}

TEST_F(AudioPlayerPlaybackTest, ARefusedFileGivesNoPlayerAndAReason)
{
    const QString garbage = dir.filePath(QStringLiteral("garbage.mp3"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < 64 * 1024; ++i)
        bytes.append(static_cast<char>((i * 7919 + 13) % 251));
    file.write(bytes);
    file.close();
    const QString empty = dir.filePath(QStringLiteral("empty.flac"));
    QFile(empty).open(QIODevice::WriteOnly);
    // Opening a pipe would wait for a writer that never comes.
    const QString pipe = dir.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    for (const QString& path : { garbage, empty, pipe, dir.filePath(QStringLiteral("missing.m4a")) }) {
        QString error;
        EXPECT_FALSE(AudioPlayer::make(QUrl::fromLocalFile(path), &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(AudioPlayerPlaybackTest, DamagedPacketsDoNotEndTheSong)
{
    const QString path = tone(QStringLiteral("damaged.mp3"), 0.8);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size / 2);
    file.write(QByteArray(1200, '\x5a'));
    file.close();

    auto player = open(path);
    ASSERT_TRUE(player);
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.finished.isEmpty(); }, 4000));
    EXPECT_TRUE(delegate.failed.isEmpty());
}

TEST_F(AudioPlayerPlaybackTest, ADestroyedPlayerNeverCallsBack)
{
    auto player = open(tone(QStringLiteral("short.wav"), 0.3));
    ASSERT_TRUE(player);
    player->setCurrentTime(0.25);
    // The end has been reached and sent; then the player goes, and with it its audio thread,
    // while the end waits in the queue.
    const BeforeQueuedEnd destroy([&] { player.reset(); });
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return destroy.ran(); }, 3000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(delegate.finished.isEmpty());
}

TEST_F(AudioPlayerPlaybackTest, AMoveAfterTheEndWasReachedKeepsPlaying)
{
    auto player = open(tone(QStringLiteral("tone.flac"), 1.0));
    ASSERT_TRUE(player);
    player->setCurrentTime(0.95);
    // The end is reached on the audio thread before the main thread hears of it: moving back
    // makes that end stale.
    const BeforeQueuedEnd moveBack([&] { player->setCurrentTime(0.2); });
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moveBack.ran(); }, 3000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(delegate.finished.isEmpty());
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->currentTime() > 0.25; }, 2000));
    EXPECT_TRUE(delegate.finished.isEmpty());
}
} // namespace
