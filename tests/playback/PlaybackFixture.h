#pragma once

#include "platform/ads/FullScreenAd.h"
#include "platform/audio/AudioSession.h"
#include "platform/core/AppContainer.h"
#include "platform/core/Scheduler.h"
#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "platform/mediacontrols/RemoteCommandCenter.h"
#include "playback/PlaybackEngine.h"
#include "store/AppDatabase.h"
#include "store/DatabaseInstall.h"
#include "support/FakeAudioPlayer.h"
#include "support/HeldLoads.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

// An audio session whose activation can be made to fail.
class FakeAudioSession final : public AudioSession {
public:
    bool setActive(bool active, QString* error) override
    {
        ++activationCount;
        if (failActivation) {
            if (error)
                *error = QStringLiteral("refused");
            return false;
        }
        return AudioSession::setActive(active, error);
    }

    bool failActivation = false;
    int activationCount = 0;
};

// Stands for one full-screen ad: the pause and resume calls name the ad they are for.
class CoveringAd : public FullScreenAd {
public:
    CoveringAd()
        : FullScreenAd(QStringLiteral("unit"), QStringLiteral("Test"))
    { }
};

// A fresh engine, wired as the launch wires it, with fake players, a manual scheduler, held
// artwork loads and its own command center, Now Playing center and audio session. Spies on the
// signals that republish the playback state.
class PlaybackFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scheduler::setShared(&scheduler);
        RemoteCommandCenter::setShared(&commands);
        NowPlayingInfoCenter::setDefault(&nowPlaying);
        AudioSession::setShared(&session);
        interruptions = NotificationCenter::defaultCenter().addObserver(
            audioSessionInterruptionNotification, [this](const Notification& n) { engine.handleInterruption(n); },
            QVariant::fromValue<QObject*>(&session));
        engine.setupRemoteCommands();
    }

    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(interruptions);
        setAppDatabasePath(std::nullopt);
        AudioSession::setShared(nullptr);
        NowPlayingInfoCenter::setDefault(nullptr);
        RemoteCommandCenter::setShared(nullptr);
        Scheduler::setShared(nullptr);
    }

    // n songs with distinct files: "song-i.mp3" in /music.
    static QList<songInfoModel> songs(int count)
    {
        QList<songInfoModel> list;
        for (int i = 0; i < count; ++i)
            list.append(song(QStringLiteral("/music/song-%1.mp3").arg(i)));
        return list;
    }

    // No file stands at these paths: every field but the names reads "unknown".
    static songInfoModel song(const QString& path) { return songInfoModel::init(path); }

    // The app's database in the temporary home, as the launch installs it; answers its path.
    static std::optional<QString> installDatabase()
    {
        auto path = installDatabaseFile(AppContainer::documentsPath());
        setAppDatabasePath(path);
        return path;
    }

    // A queue of `songs` with the player dropped and the position at the first song.
    void queue(const QList<songInfoModel>& list) { engine.replaceQueue(list, QStringLiteral("Songs"), 0); }

    [[nodiscard]] QString playerFile() const
    {
        return engine.avPlayer() ? engine.avPlayer()->url().toLocalFile() : QString();
    }

    // The engine's player: the newest one made, as the engine destroys every other.
    [[nodiscard]] FakeAudioPlayer* player() const { return players.last(); }

    [[nodiscard]] bool sliderTimerRuns() const { return engine.timer() && scheduler.isScheduled(*engine.timer()); }

    RemoteCommandCenter::Status command(RemoteCommandCenter::Command c, std::optional<double> time = std::nullopt)
    {
        return commands.dispatch({ c, time });
    }

    // Lets queued work on the main thread run.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }

    TempHome home;
    ManualScheduler scheduler;
    RemoteCommandCenter commands;
    NowPlayingInfoCenter nowPlaying;
    FakeAudioSession session;
    FakeAudioPlayers players;
    HeldLoads artworkLoads;
    PlaybackEngine engine { artworkLoads.runner() };
    NotificationCenter::ObserverId interruptions {};
    QSignalSpy republished { &engine, &PlaybackEngine::updateDownloadPlaybackTime };
    QSignalSpy ticks { &engine, &PlaybackEngine::updateDownloadTime };
};
