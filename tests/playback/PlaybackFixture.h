#pragma once

#include "app/AppDelegate.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/audio/AudioSession.h"
#include "platform/core/Scheduler.h"
#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "platform/mediacontrols/RemoteCommandCenter.h"
#include "playback/PlaybackNotifications.h"
#include "store/AppDatabase.h"
#include "support/FakeAudioPlayer.h"
#include "support/TempHome.h"

#include <QCoreApplication>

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

// A notification as recorded: its name and object.
struct Posted {
    QString name;
    QVariant object;
    bool operator==(const Posted&) const = default;
};

inline void PrintTo(const Posted& p, std::ostream* os)
{
    *os << p.name.toStdString() << "(" << p.object.toString().toStdString() << ")";
}

// The engine on a fresh delegate, wired as the launch wires it, with fake players, a manual
// scheduler and its own command center, Now Playing center and audio session. Records the
// playback notifications that ask for a song or for the player screen to move.
class PlaybackFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scheduler::setShared(&scheduler);
        RemoteCommandCenter::setShared(&commands);
        NowPlayingInfoCenter::setDefault(&nowPlaying);
        AudioSession::setShared(&session);
        sharedAppDelegate = &delegate;
        auto& center = NotificationCenter::defaultCenter();
        using namespace PlaybackNotification;
        observers << center.addObserver(
            GettingInformation, [this](const Notification& n) { delegate.GettingInformation(n); });
        observers << center.addObserver(startGettingDownloadSongInformation,
            [this](const Notification& n) { delegate.startGettingDownloadSongInformation(n); });
        observers << center.addObserver(
            audioSessionInterruptionNotification, [this](const Notification& n) { delegate.handleInterruption(n); },
            QVariant::fromValue<QObject*>(&session));
        for (const QString& name : { startGettingDownloadSongInformation, GettingInformation, nextAction,
                 previousAction, updateDownloadPlaybackTime, updateDownloadTime }) {
            observers << center.addObserver(name, [this](const Notification& n) {
                posted.append({ n.name, n.object });
            });
        }
        delegate.setupRemoteCommands();
    }

    void TearDown() override
    {
        for (const auto id : observers)
            NotificationCenter::defaultCenter().removeObserver(id);
        delegate.avPlayer.reset();
        sharedAppDelegate = nullptr;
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

    static QVariant position(qint64 value) { return QVariant::fromValue(value); }

    // The notifications among `names` posted so far.
    [[nodiscard]] QList<Posted> postedOf(const QStringList& names) const
    {
        QList<Posted> result;
        for (const Posted& p : posted) {
            if (names.contains(p.name))
                result.append(p);
        }
        return result;
    }

    [[nodiscard]] QList<Posted> songRequests() const
    {
        using namespace PlaybackNotification;
        return postedOf({ startGettingDownloadSongInformation, GettingInformation, nextAction, previousAction });
    }

    [[nodiscard]] QString playerFile() const
    {
        return delegate.avPlayer ? delegate.avPlayer->url().toLocalFile() : QString();
    }

    [[nodiscard]] FakeAudioPlayer* player() const { return static_cast<FakeAudioPlayer*>(delegate.avPlayer.get()); }

    [[nodiscard]] bool sliderTimerRuns() const { return delegate.timer && scheduler.isScheduled(*delegate.timer); }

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
    AppDelegate delegate;
    QList<NotificationCenter::ObserverId> observers;
    QList<Posted> posted;
};
