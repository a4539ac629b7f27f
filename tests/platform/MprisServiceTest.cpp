/*
 * Tests MprisService over a real session bus. The fixture gives the service command targets that
 * record each event, and a player reader that returns the member `reading`. It publishes the
 * service, then makes a separate "client" connection that calls it and listens for
 * PropertiesChanged and Seeked through BusListener. The tests check command mapping, position
 * clamping, property reads, metadata announcements with artwork, and naming of a second player.
 */
#include "platform/MprisService.h"
#include "support/TempHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using Command = RemoteCommandCenter::Command;
using State = NowPlayingInfoCenter::PlaybackState;

namespace {
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Signals the service sends, as a client on the bus sees them.
class BusListener : public QObject {
    Q_OBJECT
public slots:
    // Only changes to the player interface are kept; the invalidated names are ignored.
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        if (interface == playerInterface)
            changes.append(changed);
    }
    void seeked(qlonglong position) { seekedTo.append(position); }

public:
    QList<QVariantMap> changes;
    QList<qlonglong> seekedTo;
};

// The app's side on the session bus, and a client on a connection of its own, so that every
// call travels over the bus.
class MprisServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests need a session bus, which dbus-run-session provides.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        for (Command command : { Command::Play, Command::Pause, Command::NextTrack, Command::PreviousTrack,
                 Command::ChangePlaybackPosition })
            commands.addTarget(command, [this](const RemoteCommandCenter::Event& event) {
                events.append(event);
                return RemoteCommandCenter::Status::Success;
            });
        // The reader returns `reading` at each call, so a test changes the player's state by
        // assigning to it.
        nowPlaying.setPlayerReader([this] { return reading; });
        NowPlayingInfo info;
        info.title = QStringLiteral("Song.mp3");
        info.artist = QStringLiteral("Tunevale");
        info.playbackDuration = 200;
        nowPlaying.setNowPlayingInfo(info);
        // Targets, reader and now-playing info are in place before the service is published, so
        // the first client read sees them.
        ASSERT_TRUE(service.publish(QDBusConnection::sessionBus()));
        client.connect(MprisService::serviceName, MprisService::objectPath,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), &listener,
            SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        client.connect(MprisService::serviceName, MprisService::objectPath, playerInterface, QStringLiteral("Seeked"),
            &listener, SLOT(seeked(qlonglong)));
    }

    // Dropping the named connection lets the next test's connectToBus open a new one.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("client")); }

    // Sends the call asynchronously and waits in a local event loop, so the service, served on
    // this same thread, can answer. The 5 s timer bounds the wait. A reply that is not a reply
    // message fails the expectation, but the message is still returned.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(MprisService::serviceName, MprisService::objectPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message);
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        // The reply may already be in, and then there is no loop to run.
        if (!pending.isFinished())
            loop.exec();
        EXPECT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage) << pending.reply().errorMessage().toStdString();
        return pending.reply();
    }

    QVariant property(const QString& interface, const QString& name)
    {
        const QDBusMessage reply
            = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), { interface, name });
        // Properties.Get wraps its value in a QDBusVariant. A reply without arguments gives an
        // empty QVariant.
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
    }

    QVariant playerProperty(const QString& name) { return property(playerInterface, name); }

    QVariantMap metadata()
    {
        // Metadata arrives as a QDBusArgument and is cast to a map.
        return qdbus_cast<QVariantMap>(playerProperty(QStringLiteral("Metadata")).value<QDBusArgument>());
    }

    TempHome home;
    RemoteCommandCenter commands;
    NowPlayingInfoCenter nowPlaying;
    // The state and the position in seconds: Position later reads 12.5 as 12,500,000 µs.
    NowPlayingInfoCenter::PlayerReading reading { State::Playing, 50 };
    QList<RemoteCommandCenter::Event> events;
    // Members are built in declaration order, so commands and nowPlaying exist before the service
    // takes them.
    MprisService service { commands, nowPlaying };
    // A connection of its own, so the client's calls go through the bus daemon.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    BusListener listener;
};

TEST_F(MprisServiceTest, MethodsSendTheirCommands)
{
    struct Case {
        const char* method;
        State state;
        Command command;
    };
    // PlayPause sends Pause only while playing, and Play when paused or stopped; Stop sends Pause.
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
        call(playerInterface, QString::fromLatin1(c.method));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first().command, c.command);
        // These commands carry no position.
        EXPECT_FALSE(events.first().positionTime);
    }
}

TEST_F(MprisServiceTest, PositionsFromOutsideStayWithinTheSong)
{
    // SetPosition needs the current track's id, read from the metadata.
    const QDBusObjectPath track = metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>();
    struct Case {
        const char* method;
        qlonglong microseconds;
        double expected;
    };
    // Microseconds become seconds clamped to 0..200, the song's duration. Seek is relative to the
    // reader's 50 s: 10 s gives 60, -100 s gives -50 then 0, and 400 s gives 450 then 200.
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
        if (method == QLatin1String("Seek"))
            call(playerInterface, method, { c.microseconds });
        else
            call(playerInterface, method, { QVariant::fromValue(track), c.microseconds });
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first().command, Command::ChangePlaybackPosition);
        EXPECT_EQ(events.first().positionTime, c.expected);
    }
    // Every position change sends Seeked. It carries the reader's position, still 50 s, not the
    // one asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.seekedTo.size() == 6; }));
    EXPECT_EQ(listener.seekedTo.first(), 50'000'000);
}

TEST_F(MprisServiceTest, APositionForAnotherTrackIsIgnored)
{
    // An id other than the current track's makes SetPosition send nothing.
    call(playerInterface, QStringLiteral("SetPosition"),
        { QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/tunevale/track/999"))),
            qlonglong(10'000'000) });
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MprisServiceTest, PropertiesReadThePlayerAndNowPlaying)
{
    EXPECT_EQ(property(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")).toString(),
        QStringLiteral("Tunevale"));
    EXPECT_EQ(playerProperty(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // Status and position are read from the reader at each Get, so assigning `reading` changes
    // them at once.
    reading = { State::Paused, 12.5 };
    EXPECT_EQ(playerProperty(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    EXPECT_EQ(playerProperty(QStringLiteral("Position")).toLongLong(), 12'500'000);
    // An empty reading reports Stopped.
    reading = {};
    EXPECT_EQ(playerProperty(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_TRUE(playerProperty(QStringLiteral("CanGoNext")).toBool());
    EXPECT_TRUE(playerProperty(QStringLiteral("CanSeek")).toBool());

    const QVariantMap song = metadata();
    EXPECT_EQ(song.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Song.mp3"));
    EXPECT_EQ(song.value(QStringLiteral("xesam:artist")).toStringList(), QStringList { QStringLiteral("Tunevale") });
    // The 200 s duration is given as 200,000,000 µs.
    EXPECT_EQ(song.value(QStringLiteral("mpris:length")).toLongLong(), 200'000'000);
    // Without artwork, the metadata has no art URL.
    EXPECT_FALSE(song.contains(QStringLiteral("mpris:artUrl")));
}

// New now-playing info gets a new track id and is announced with PropertiesChanged. Its artwork is
// written to a local file named by mpris:artUrl, and clearing the info deletes that file.
TEST_F(MprisServiceTest, NewNowPlayingIsAnnouncedWithItsArtwork)
{
    QImage artwork(40, 30, QImage::Format_RGB32);
    artwork.fill(Qt::red);
    NowPlayingInfo info;
    info.title = QStringLiteral("Other.flac");
    info.playbackDuration = 90;
    info.artwork = artwork;
    const QString trackBefore = metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    nowPlaying.setNowPlayingInfo(info);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.changes.isEmpty(); }));
    const QVariantMap announced = qdbus_cast<QVariantMap>(listener.changes.last().value(QStringLiteral("Metadata")));
    EXPECT_EQ(announced.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Other.flac"));
    EXPECT_NE(announced.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(), trackBefore);
    const QString art = QUrl(announced.value(QStringLiteral("mpris:artUrl")).toString()).toLocalFile();
    EXPECT_EQ(QImage(art).size(), QSize(40, 30));

    nowPlaying.setNowPlayingInfo(std::nullopt);
    EXPECT_FALSE(QFile::exists(art));
}

TEST_F(MprisServiceTest, ACommandThatChangesThePlayStateIsAnnounced)
{
    reading.state = State::Playing;
    // Announces the current info while playing, so the state the service last announced is
    // Playing.
    nowPlaying.setNowPlayingInfo(nowPlaying.nowPlayingInfo());
    // The handler pauses the player; no Now Playing update follows.
    commands.addTarget(Command::Pause, [this](const RemoteCommandCenter::Event&) {
        reading.state = State::Paused;
        return RemoteCommandCenter::Status::Success;
    });
    call(playerInterface, QStringLiteral("Pause"));
    // Announcements made earlier may still arrive first.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Waits until the latest change reports Paused: the service reads the player again after
        // the command.
        return !listener.changes.isEmpty()
            && listener.changes.last().value(QStringLiteral("PlaybackStatus")) == QStringLiteral("Paused");
    }));
}

TEST_F(MprisServiceTest, ASecondPlayerTakesANameOfItsOwn)
{
    RemoteCommandCenter otherCommands;
    NowPlayingInfoCenter otherNowPlaying;
    MprisService other(otherCommands, otherNowPlaying);
    QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    ASSERT_TRUE(other.publish(second));
    // The second player takes serviceName plus ".instance" and a suffix, and the first keeps the
    // plain name.
    EXPECT_TRUE(other.publishedName().startsWith(MprisService::serviceName + QStringLiteral(".instance")));
    EXPECT_EQ(service.publishedName(), MprisService::serviceName);
    // Closes the second connection.
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}
} // namespace

#include "MprisServiceTest.moc"
