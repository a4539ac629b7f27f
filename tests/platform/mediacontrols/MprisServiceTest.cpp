/*
 * Tests MprisService, which publishes the app's player on the D-Bus session bus, by driving it
 * through an MprisClient on a connection of its own. The fixture makes each command on the
 * RemoteCommandCenter record its event and succeed. It gives NowPlayingInfoCenter a player reader
 * that returns the fixture's reading, so a test steers playback simply by assigning to reading.
 * The tests check that method calls become commands with clamped positions, and that properties
 * and metadata reflect the reader and the now playing info. They also check that changes are
 * announced to the client. They need a session bus, as SetUp asserts.
 */
#include "platform/mediacontrols/MprisService.h"
#include "support/MprisClient.h"
#include "support/TempHome.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using Command = RemoteCommandCenter::Command;
using State = NowPlayingInfoCenter::PlaybackState;

namespace {
// The app's side on the session bus, and a desktop on a connection of its own.
class MprisServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        // Every command the service is tested with records its event and reports success, so each
        // D-Bus call can be judged by the single event it leaves.
        for (Command command : { Command::Play, Command::Pause, Command::NextTrack, Command::PreviousTrack,
                 Command::ChangePlaybackPosition })
            commands.addTarget(command, [this](const RemoteCommandCenter::Event& event) {
                events.append(event);
                return RemoteCommandCenter::Status::Success;
            });
        // The reader is called again on each read, so assigning to reading changes what later
        // property reads and commands see.
        nowPlaying.setPlayerReader([this] { return reading; });
        NowPlayingInfo info;
        info.title = QStringLiteral("Song.mp3");
        info.artist = QStringLiteral("Tunevale");
        info.playbackDuration = 200;
        nowPlaying.setNowPlayingInfo(info);
        // Published only after the info is set, so metadata read by the client already describes
        // the song.
        ASSERT_TRUE(service.publish(QDBusConnection::sessionBus()));
    }

    // Declaration order matters: service takes commands and nowPlaying in its initializer, so they
    // are built before it and destroyed after it.
    TempHome home;
    RemoteCommandCenter commands;
    NowPlayingInfoCenter nowPlaying;
    // Playing at 50 s; Seek offsets in the position test are relative to this.
    NowPlayingInfoCenter::PlayerReading reading { State::Playing, 50 };
    QList<RemoteCommandCenter::Event> events;
    MprisService service { commands, nowPlaying };
    MprisClient desktop;
};

TEST_F(MprisServiceTest, MethodsSendTheirCommands)
{
    struct Case {
        const char* method;
        State state;
        Command command;
    };
    // PlayPause picks from the reader's state: Playing gives Pause, while Paused and Stopped give
    // Play. Stop is expected to send Pause.
    const Case cases[] = {
        { "Play", State::Paused, Command::Play },
        { "Pause", State::Playing, Command::Pause },
        { "Next", State::Playing, Command::NextTrack },
        { "Previous", State::Playing, Command::PreviousTrack },
        { "PlayPause", State::Playing, Command::Pause },
        { "PlayPause", State::Paused, Command::Play },
        { "PlayPause", State::Stopped, Command::Play },
        { "Stop", State::Playing, Command::Pause },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        events.clear();
        reading.state = c.state;
        desktop.callPlayer(QString::fromLatin1(c.method));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first().command, c.command);
        // Transport methods carry no position, unlike SetPosition and Seek.
        EXPECT_FALSE(events.first().positionTime);
    }
}

TEST_F(MprisServiceTest, PositionsFromOutsideStayWithinTheSong)
{
    // SetPosition is honoured only for the track id the service currently publishes, so that id is
    // read from the metadata first.
    const QDBusObjectPath track = desktop.metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>();
    struct Case {
        const char* method;
        qlonglong microseconds;
        double expected;
    };
    // Positions travel as microseconds and are clamped to the 200 s song. Seek is relative to the
    // reader's 50 s, so +10 s gives 60, -100 s gives 0 and +400 s gives 200.
    const Case cases[] = {
        { "SetPosition", 30'000'000, 30 },
        { "SetPosition", -5'000'000, 0 },
        { "SetPosition", 500'000'000, 200 },
        { "Seek", 10'000'000, 60 },
        { "Seek", -100'000'000, 0 },
        { "Seek", 400'000'000, 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.microseconds));
        events.clear();
        const QString method = QString::fromLatin1(c.method);
        // Seek takes only an offset; SetPosition takes the track id and an absolute time.
        if (method == QLatin1String("Seek"))
            desktop.callPlayer(method, { c.microseconds });
        else
            desktop.callPlayer(method, { QVariant::fromValue(track), c.microseconds });
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first().command, Command::ChangePlaybackPosition);
        EXPECT_EQ(events.first().positionTime, c.expected);
    }
    // Each of the six calls is expected to emit Seeked. No handler moves the reading, so the first
    // signal carries 50 s as 50'000'000 µs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.seekedTo.size() == 6; }));
    EXPECT_EQ(desktop.seekedTo.first(), 50'000'000);
}

TEST_F(MprisServiceTest, APositionForAnotherTrackIsIgnored)
{
    // This id is not the current track, so no command may result.
    desktop.callPlayer(QStringLiteral("SetPosition"),
        { QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/tunevale/track/999"))),
            qlonglong(10'000'000) });
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MprisServiceTest, PropertiesReadThePlayerAndNowPlaying)
{
    EXPECT_EQ(desktop.property(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")).toString(),
        QStringLiteral("Tunevale"));
    EXPECT_EQ(desktop.playerProperty(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // The reader's 12.5 s is reported as Position 12'500'000 µs.
    reading = { State::Paused, 12.5 };
    EXPECT_EQ(desktop.playerProperty(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    EXPECT_EQ(desktop.playerProperty(QStringLiteral("Position")).toLongLong(), 12'500'000);
    // A default-constructed reading is expected to report Stopped.
    reading = {};
    EXPECT_EQ(desktop.playerProperty(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_TRUE(desktop.playerProperty(QStringLiteral("CanGoNext")).toBool());
    EXPECT_TRUE(desktop.playerProperty(QStringLiteral("CanSeek")).toBool());

    const QVariantMap song = desktop.metadata();
    EXPECT_EQ(song.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Song.mp3"));
    // The artist goes out as a list holding the one name, and the 200 s duration as 200'000'000
    // µs.
    EXPECT_EQ(song.value(QStringLiteral("xesam:artist")).toStringList(), QStringList { QStringLiteral("Tunevale") });
    EXPECT_EQ(song.value(QStringLiteral("mpris:length")).toLongLong(), 200'000'000);
    // Without artwork, no art URL is offered.
    EXPECT_FALSE(song.contains(QStringLiteral("mpris:artUrl")));
}

TEST_F(MprisServiceTest, NewNowPlayingIsAnnouncedWithItsArtwork)
{
    QImage artwork(40, 30, QImage::Format_RGB32);
    artwork.fill(Qt::red);
    NowPlayingInfo info;
    info.title = QStringLiteral("Other.flac");
    info.playbackDuration = 90;
    info.artwork = artwork;
    const QString trackBefore
        = desktop.metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    // The change is expected to be announced with a new track id and with the artwork saved as an
    // image file, given as a file URL.
    nowPlaying.setNowPlayingInfo(info);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.changes.isEmpty(); }));
    const QVariantMap announced = qdbus_cast<QVariantMap>(desktop.changes.last().value(QStringLiteral("Metadata")));
    EXPECT_EQ(announced.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Other.flac"));
    EXPECT_NE(announced.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(), trackBefore);
    const QString art = QUrl(announced.value(QStringLiteral("mpris:artUrl")).toString()).toLocalFile();
    EXPECT_EQ(QImage(art).size(), QSize(40, 30));

    // Clearing the now playing info is expected to delete that artwork file as well.
    nowPlaying.setNowPlayingInfo(std::nullopt);
    EXPECT_FALSE(QFile::exists(art));
}

TEST_F(MprisServiceTest, ACommandThatChangesThePlayStateIsAnnounced)
{
    reading.state = State::Playing;
    // The current info is set again while the reading says Playing, so any status announced before
    // the command reads Playing.
    nowPlaying.setNowPlayingInfo(nowPlaying.nowPlayingInfo());
    // The handler pauses the player; no Now Playing update follows.
    commands.addTarget(Command::Pause, [this](const RemoteCommandCenter::Event&) {
        reading.state = State::Paused;
        return RemoteCommandCenter::Status::Success;
    });
    desktop.callPlayer(QStringLiteral("Pause"));
    // Announcements made earlier may still arrive first.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !desktop.changes.isEmpty()
            && desktop.changes.last().value(QStringLiteral("PlaybackStatus")) == QStringLiteral("Paused");
    }));
}

// Screens and the engine change the player too; their changes are announced as they happen.
TEST_F(MprisServiceTest, APlayerStateChangeFromTheAppIsAnnounced)
{
    // For each state, the status read over D-Bus must also become the one the client last saw
    // announced.
    for (const State state : { State::Paused, State::Playing, State::Stopped }) {
        reading.state = state;
        nowPlaying.announcePlayerState();
        const QString status = desktop.playerProperty(QStringLiteral("PlaybackStatus")).toString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.announcedStatus() == status; })) << status.toStdString();
    }
}

TEST_F(MprisServiceTest, ASecondPlayerTakesANameOfItsOwn)
{
    RemoteCommandCenter otherCommands;
    NowPlayingInfoCenter otherNowPlaying;
    MprisService other(otherCommands, otherNowPlaying);
    // A second named connection to the same bus stands in for another process.
    QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    ASSERT_TRUE(other.publish(second));
    // The plain name is held by the fixture's service, so the second one is expected to get
    // serviceName followed by ".instance" and more, while the first keeps the plain name.
    EXPECT_TRUE(other.publishedName().startsWith(MprisService::serviceName + QStringLiteral(".instance")));
    EXPECT_EQ(service.publishedName(), MprisService::serviceName);
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}
} // namespace
