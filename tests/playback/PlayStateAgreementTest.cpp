/*
 * Checks that every way of moving playback leaves the same answer everywhere to whether the held
 * song sounds, and which song it is: the fake player, the engine, the `PlayerEnvironment`, the
 * view model's rows, the MPRIS properties and their change signals, Now Playing and the slider
 * timer. `SetUp` publishes the service on the session bus, pins the application active, starts a
 * five-song queue at song 0 and shows the screen. Each test then runs a table of steps in order,
 * one step's end state being the next one's start. After each step it checks the outcome with
 * `expectAgreement` or `expectShown`.
 */
#include "PlaybackFixture.h"

#include "platform/audio/AudioInterruptionMonitor.h"
#include "platform/core/ApplicationState.h"
#include "platform/mediacontrols/MprisService.h"
#include "playback/PlayerEnvironment.h"
#include "playback/PlayerViewModel.h"
#include "support/FakeAudioOutputDevices.h"
#include "support/FakeLogind.h"
#include "support/MprisClient.h"

#include <QDBusArgument>
#include <QTest>

namespace {
// The player screen over a running queue, the desktop's media controls on the session bus, and
// every other way playback changes: whatever moves it, the engine, the shared state, the screen
// and the desktop must all say whether the song that the player holds sounds.
class PlayStateAgreementTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Without a session bus nothing can be published or called, so the fixture stops here and
        // names the way to run it.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        // The service must be on the bus before any `desktop.callPlayer` reaches it.
        ASSERT_TRUE(mpris.publish(QDBusConnection::sessionBus()));
        // Pinned for the whole test; `TearDown` clears the override so other tests see the real
        // state.
        ApplicationState::setOverride(Qt::ApplicationActive);
        // The sleep and wake steps rely on the fake logind owning its name on the bus.
        ASSERT_TRUE(logind.holdsName());
        // New fake players report this device; it is one of the two outputs `devices` starts with,
        // so play is allowed.
        players.device = "headphones";
        // Without the device list the engine could not refuse to play once the last output goes.
        engine.setOutputDevices(&devices);
        installDatabase();
        // Starts playing at index 0, which the first `expectAgreement(true)` relies on.
        environment.startQueue(songs(5), QStringLiteral("Songs"), 0);
        screen.appear();
    }

    void TearDown() override
    {
        ApplicationState::setOverride(std::nullopt);
        PlaybackFixture::TearDown();
    }

    // The player sounds as `playing` says, and the engine, the shared state, the screen's rows
    // and the desktop all say so of the song it holds.
    void expectAgreement(bool playing)
    {
        // D-Bus replies and posted signals are queued on the main thread; checking before they run
        // would read stale state.
        settle();
        ASSERT_TRUE(player());
        EXPECT_EQ(player()->isPlaying(), playing);
        EXPECT_EQ(engine.isPlaying(), playing);
        EXPECT_EQ(environment.isPlaying(), playing);

        const auto& active = engine.activeList();
        // The screen's current row must be the held file's index in the active list, which is
        // shuffled or not.
        const auto held = indexOfSong(active, playerFile());
        ASSERT_TRUE(held);
        EXPECT_EQ(screen.currentIndex(), *held);
        EXPECT_EQ(environment.currentSong()->songLink, playerFile());
        // A paused song keeps its current row but marks no row as playing (-1).
        EXPECT_EQ(screen.playingIndex(), playing ? *held : -1);

        const QString status = playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
        EXPECT_EQ(desktop.playerProperty(QStringLiteral("PlaybackStatus")).toString(), status);
        // The property is read on demand, but the announced status comes from the last change
        // signal, so it is polled until it matches or the wait times out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.announcedStatus() == status; }))
            << desktop.announcedStatus().toStdString();

        // Now Playing and the screen's slider stand where the song stands, and only move on while
        // it sounds.
        const auto& info = nowPlaying.nowPlayingInfo();
        ASSERT_TRUE(info);
        // Paused, the rate is 0 and the elapsed time must still equal the player's position, not a
        // stale value.
        EXPECT_EQ(info->elapsedPlaybackTime, player()->currentTime());
        EXPECT_EQ(info->playbackRate, playing ? 1.0F : 0.0F);
        EXPECT_EQ(environment.currentTime(), player()->currentTime());
        EXPECT_EQ(sliderTimerRuns(), playing);
    }

    // The song the screen shows is the one the desktop names, in the state it announced last; a
    // song that could not be opened is said to be so, and is stopped.
    void expectShown(const QString& file, const QString& status)
    {
        settle();
        const QString path = QStringLiteral("/music/") + file;
        // Only an unplayable song is expected as "Stopped"; a paused or playing one must not be
        // flagged.
        const bool unplayable = status == QStringLiteral("Stopped");
        ASSERT_TRUE(environment.currentSong());
        EXPECT_EQ(environment.currentSong()->songLink, path);
        EXPECT_EQ(environment.isSongUnplayable(), unplayable);
        // The engine drops the player of a song it cannot open, so there is no file to read.
        EXPECT_EQ(playerFile(), unplayable ? QString() : path);
        EXPECT_EQ(environment.isPlaying(), status == QStringLiteral("Playing"));

        // The songs have no tags, so the title is the file name.
        EXPECT_EQ(desktop.metadata().value(QStringLiteral("xesam:title")).toString(), file);
        EXPECT_EQ(desktop.playerProperty(QStringLiteral("PlaybackStatus")).toString(), status);
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.announcedStatus() == status; }))
            << desktop.announcedStatus().toStdString();
        EXPECT_EQ(announcedMetadata().value(QStringLiteral("xesam:title")).toString(), file);
    }

    // Walks the recorded changes newest first and returns the latest `Metadata` carried; an empty
    // map if none carried it. The value arrives as a `QDBusArgument`, hence `qdbus_cast`.
    [[nodiscard]] QVariantMap announcedMetadata() const
    {
        for (auto it = desktop.changes.crbegin(); it != desktop.changes.crend(); ++it) {
            if (it->contains(QStringLiteral("Metadata")))
                return qdbus_cast<QVariantMap>(it->value(QStringLiteral("Metadata")));
        }
        return {};
    }

    MprisService mpris { commands, nowPlaying };
    MprisClient desktop;
    FakeLogind logind;
    FakeAudioOutputDevices devices { { "speakers", "headphones" } };
    // The lambda reports the output of the engine's current player, or an empty name when there is
    // none.
    AudioInterruptionMonitor monitor { QDBusConnection::sessionBus(), devices,
        [this] { return engine.avPlayer() ? engine.avPlayer()->outputDevice() : QByteArray(); }, session };
    PlayerEnvironment environment { engine };
    // Members are built in order: `environment` needs `engine` from the fixture, and `screen`
    // needs `environment`.
    PlayerViewModel screen { environment };
};

// Used only to name the step in failure traces.
enum class Source { Desktop, Screen, Engine, System };

struct Step {
    const char* what;
    Source source;
    std::function<void()> act;
    // Whether the song must sound after `act` runs.
    bool playing;
};

const char* sourceName(Source source)
{
    switch (source) {
    case Source::Desktop:
        return "the desktop";
    case Source::Screen:
        return "the screen";
    case Source::Engine:
        return "the engine";
    case Source::System:
        return "the system";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

TEST_F(PlayStateAgreementTest, EveryCommandFromEverySourceShowsWhatSounds)
{
    // Makes a step action that calls the named MPRIS Player method; `method` is a string literal,
    // so the pointer outlives the lambda.
    const auto desktopCall
        = [this](const char* method) { return [this, method] { desktop.callPlayer(QString::fromLatin1(method)); }; };
    // Closures capture the ad by reference, and the pause and the resume must name the same ad.
    const CoveringAd ad;
    // Order matters: a next while paused stays paused, a next past the last song loads the first
    // and waits, pulling the headphones pauses, and neither the end of an interruption nor the
    // headphones coming back restart a song that has no device.
    const Step steps[] = {
        { "pause", Source::Desktop, desktopCall("Pause"), false },
        { "play", Source::Desktop, desktopCall("Play"), true },
        { "next while playing", Source::Desktop, desktopCall("Next"), true },
        { "play/pause", Source::Desktop, desktopCall("PlayPause"), false },
        { "next while paused", Source::Desktop, desktopCall("Next"), false },
        { "play", Source::Desktop, desktopCall("Play"), true },
        { "pause", Source::Screen, [this] { environment.togglePlayPause(); }, false },
        { "play", Source::Desktop, desktopCall("Play"), true },
        { "next after a play from the desktop", Source::Desktop, desktopCall("Next"), true },
        { "previous", Source::Desktop, desktopCall("Previous"), true },
        { "stop", Source::Desktop, desktopCall("Stop"), false },
        { "next", Source::Screen, [this] { environment.playNext(); }, false },
        { "play/pause", Source::Desktop, desktopCall("PlayPause"), true },
        { "the end of the song", Source::Engine, [this] { player()->finish(); }, true },
        { "an interruption", Source::Engine, [this] { session.postInterruptionBegan(); }, false },
        { "the end of the interruption", Source::Engine, [this] { session.postInterruptionEnded(true); }, true },
        { "play/pause", Source::Screen, [this] { environment.togglePlayPause(); }, false },
        { "a row", Source::Screen, [this] { environment.playSong(1); }, true },
        { "pause", Source::Desktop, desktopCall("Pause"), false },
        { "next while paused", Source::Desktop, desktopCall("Next"), false },
        { "play", Source::Desktop, desktopCall("Play"), true },
        { "next", Source::Desktop, desktopCall("Next"), true },
        { "next to the last song", Source::Desktop, desktopCall("Next"), true },
        { "next past the last song", Source::Desktop, desktopCall("Next"), false },
        { "play with the screen shown again", Source::Desktop,
            [this] {
                // The screen reappears before the desktop plays, so the screen must take up the
                // state the desktop sets.
                screen.appear();
                desktop.callPlayer(QStringLiteral("Play"));
            },
            true },
        { "the system sleeps", Source::System,
            [this] {
                logind.prepareForSleep(true);
                // The sleep signal arrives over the bus, so the pause lands only after the event
                // loop runs.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.isPlaying(); }));
            },
            false },
        { "the system wakes", Source::System,
            [this] {
                logind.prepareForSleep(false);
                EXPECT_TRUE(QTest::qWaitFor([&] { return engine.isPlaying(); }));
            },
            true },
        { "the headphones are pulled out", Source::System,
            [this] {
                // Set before the output list changes, so any player made after the change reports
                // the device that remains.
                players.device = "speakers";
                devices.setOutputs({ "speakers" });
            },
            false },
        { "play", Source::Desktop, desktopCall("Play"), true },
        { "a full-screen ad", Source::Engine, [this, &ad] { engine.pauseForFullScreenAd(&ad); }, false },
        { "the end of the ad", Source::Engine, [this, &ad] { engine.resumeAfterFullScreenAd(&ad); }, true },
        { "the last device goes", Source::System, [this] { devices.setOutputs({}); }, false },
        { "the end of that interruption", Source::Engine, [this] { session.postInterruptionEnded(true); }, false },
        { "play without a device", Source::Desktop, desktopCall("Play"), false },
        { "play/pause without a device", Source::Screen, [this] { environment.togglePlayPause(); }, false },
        { "the headphones come back", Source::System,
            [this] {
                players.device = "headphones";
                devices.setOutputs({ "headphones" });
            },
            false },
        { "play with the headphones", Source::Desktop, desktopCall("Play"), true },
    };
    // The queue started in `SetUp` must already agree before any step.
    expectAgreement(true);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.what) + " from " + sourceName(step.source));
        // A song that sounds moves on between two commands.
        if (player()->isPlaying())
            player()->setCurrentTime(player()->currentTime() + 7);
        step.act();
        expectAgreement(step.playing);
        // Later steps assume the state the earlier ones left, so a fatal failure ends the run.
        if (HasFatalFailure())
            return;
    }
}

// Songs 1 and 3 cannot be opened. Whatever moves onto one, the screen says so and the desktop
// names it, stopped; moving off it, the song there opens and plays again.
TEST_F(PlayStateAgreementTest, ASongThatCannotBeOpenedIsNamedAndStopped)
{
    // Fake players fail to open these two paths, so the engine holds no player while on them.
    players.unreadable = { QStringLiteral("/music/song-1.mp3"), QStringLiteral("/music/song-3.mp3") };
    const auto desktopCall
        = [this](const char* method) { return [this, method] { desktop.callPlayer(QString::fromLatin1(method)); }; };
    const auto screenPlayPause = [this] { environment.togglePlayPause(); };
    struct Shown {
        const char* what;
        std::function<void()> act;
        const char* file;
        const char* status;
    };
    // Play on an unopenable song keeps it "Stopped". Moving off one opens the next song but leaves
    // it "Paused", since nothing was sounding. The end of song 2 moves onto song 3 and stops
    // there.
    const Shown steps[] = {
        { "next from the screen onto it", [this] { environment.playNext(); }, "song-1.mp3", "Stopped" },
        { "play from the screen", screenPlayPause, "song-1.mp3", "Stopped" },
        { "play from the desktop", desktopCall("Play"), "song-1.mp3", "Stopped" },
        { "previous from the screen, back", [this] { environment.playPrevious(); }, "song-0.mp3", "Paused" },
        { "play from the screen", screenPlayPause, "song-0.mp3", "Playing" },
        { "next from the desktop onto it", desktopCall("Next"), "song-1.mp3", "Stopped" },
        { "next from the desktop, on", desktopCall("Next"), "song-2.mp3", "Paused" },
        { "previous from the desktop onto it", desktopCall("Previous"), "song-1.mp3", "Stopped" },
        { "a row of a song that opens", [this] { environment.playSong(2); }, "song-2.mp3", "Playing" },
        { "the end of that song", [this] { player()->finish(); }, "song-3.mp3", "Stopped" },
        { "next from the desktop", desktopCall("Next"), "song-4.mp3", "Paused" },
        { "a queue started on it from a list", [this] { environment.startQueue(songs(5), QStringLiteral("Songs"), 1); },
            "song-1.mp3", "Stopped" },
    };
    // `SetUp`'s queue plays song 0 before any step.
    expectShown(QStringLiteral("song-0.mp3"), QStringLiteral("Playing"));
    for (const Shown& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        expectShown(QString::fromLatin1(step.file), QString::fromLatin1(step.status));
        // A failed step leaves the state the later steps assume unmet.
        if (HasFatalFailure())
            return;
    }
}
} // namespace
