#pragma once

#include "platform/audio/AudioPlayer.h"
#include "platform/core/BackgroundTasks.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "store/songInfoModel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppOpenAd;
class AudioOutputDevices;
class FullScreenAd;

struct IndexPath {
    qint64 section = 0;
    qint64 row = 0;
};

// The app-wide state holder and the application's delegate. One instance, made by TunevaleApp
// and reached everywhere through sharedAppDelegate, on the main thread only. Its playback
// methods live in src/playback, its app-open ad methods in src/ads.
class AppDelegate : public QObject, public AudioPlayerDelegate {
    Q_OBJECT
public:
    // Now Playing's artwork loads on the shared pool.
    AppDelegate();
    explicit AppDelegate(BackgroundRunner artworkRunner);
    // Stops observing and stops being the shared delegate.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching();
    // An URL opened through the application; the options may carry "sourceApplication".
    bool applicationOpenURL(const QUrl& url, const QVariantMap& options);
    bool routeRedirectURL(const QUrl& url, const std::optional<QString>& sourceApplication);
    void installDatabase();

    [[nodiscard]] QWindow* getWindow() const { return window; }
    void setWindow(QWindow* newWindow) { window = newWindow; }

    // Application lifecycle (app-open ad).
    void handleDidBecomeActive();
    void handleWillResignActive();
    void handleWillEnterForeground();

    // Playback notifications and remote commands.
    void GettingInformation(const Notification& notification);
    void startGettingDownloadSongInformation(const Notification& notification);
    void handleInterruption(const Notification& notification);
    void setupRemoteCommands();

    // The player engine.
    void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error) override;
    void advanceAfterPlaybackEnd();
    void startSliderTimer();
    void stopSliderTimer();
    void updateSlider();
    void updateNowPlayingInfo();
    // Pause or play the held player and publish the new state: slider timer, Now Playing, the
    // player screen.
    void pauseAndPublish();
    void playAndPublish();
    // Plays the held player when its song can sound: a player whose output device has gone is made
    // anew, at the same place, for the device the system offers now; with no device left it stays
    // paused. True when it plays.
    bool resumePlayer();
    // The engine's playing flag, the one answer everywhere to whether the held song sounds: it
    // changes together with the player, and each change is posted for the screens and told to
    // the desktop.
    [[nodiscard]] bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing);
    void interruptionBegan();
    void interruptionEnded(quint64 options);
    // Called by the ads around every full-screen ad: before `ad` covers the app, and after it
    // closed or failed to present. Playback resumes when the last ad covering it has closed, and
    // only when it was paused for them.
    void pauseForFullScreenAd(const FullScreenAd* ad);
    void resumeAfterFullScreenAd(const FullScreenAd* ad);

    // The app-open ad.
    void scheduleTrackingPrompt();
    void startLaunchAdWait();
    void finishLaunchAdWait();
    void loadAppOpenAd();
    void showAppOpenAd(QObject* viewController);
    void adWillPresentFullScreenContent(const FullScreenAd* ad);
    void adDidDismissFullScreenContent(const FullScreenAd* ad);
    void adDidFailToPresentFullScreenContent(const FullScreenAd* ad, const QString& error);
    [[nodiscard]] bool isAppOpenAdFresh() const;

    static constexpr std::chrono::hours appOpenAdFreshness { 4 };
    static constexpr std::chrono::seconds launchAdWaitDuration { 6 };
    static constexpr std::chrono::seconds trackingPromptDelay { 1 };

    std::shared_ptr<AppOpenAd> appOpenAd;
    bool isLoadingAd = false;
    bool isShowingAd = false;
    bool checkDeviceState = true;
    QDateTime loadTime;
    QPointer<QWindow> window;
    std::optional<QString> globalDbPath;
    QString PlaylistTitle;
    qint64 indexPlay = -1;
    IndexPath currentIndexPath;
    QList<songInfoModel> fileList;
    static constexpr qint64 groupCount = 200;
    std::optional<Scheduler::TaskId> timer;
    std::unique_ptr<AudioPlayer> avPlayer;
    // The output devices the system offers; without them every player is taken to sound.
    QPointer<AudioOutputDevices> outputDevices;
    qint64 playScreen = 0;
    bool isRepeat = false;
    bool isShuffle = false;
    qint64 adDisplayCount = 0;
    QList<songInfoModel> ShuffleArray;
    const QString DropBox_appKey;
    UserDefaults* defaults;
    QSet<QUrl> handledRedirectURLs;
    bool wasPlayingBeforeInterruption = false;
    bool wasPlayingBeforeAd = false;
    QSet<const FullScreenAd*> fullScreenAdsCovering;
    bool isLaunchAdPending = false;
    QList<std::function<void()>> launchAdHandlers;
    bool hasStartedLaunchAdWait = false;
    // A failure to present reloads once per activation; an ad that keeps failing would otherwise
    // load and fail without end.
    bool hasReloadedAfterFailedPresent = false;

private:
    bool isPlaying_ = false;
    BackgroundRunner artworkRunner_;
    QList<NotificationCenter::ObserverId> observers_;
};

// Set as the first step of launch; cleared when that delegate goes. Defined with the playback
// part (src/playback), since the player's state objects reach the engine through it.
extern AppDelegate* sharedAppDelegate;
