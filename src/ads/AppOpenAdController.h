#pragma once

#include "platform/core/UserDefaults.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class AppOpenAd;
class FullScreenAd;

// The app-open ad shown each time the app comes back to the front, the launch-ad wait that
// covers the first attempt of the process, and the tracking prompt that waits for it. Driven by
// the application's lifecycle notifications, which the app's delegate routes here; the music
// pauses under the ad through the app's full-screen ad playback. Main thread only.
class AppOpenAdController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::hours appOpenAdFreshness { 4 };
    static constexpr std::chrono::seconds launchAdWaitDuration { 6 };
    static constexpr std::chrono::seconds trackingPromptDelay { 1 };

    // Reads "ShowOpenAd" from `defaults`.
    explicit AppOpenAdController(UserDefaults& defaults = UserDefaults::standard(), QObject* parent = nullptr);

    void handleDidBecomeActive();
    void handleWillResignActive();
    void handleWillEnterForeground();

    void scheduleTrackingPrompt();
    void startLaunchAdWait();
    void finishLaunchAdWait();
    void loadAppOpenAd();
    void showAppOpenAd(QObject* viewController);
    void adWillPresentFullScreenContent(const FullScreenAd* ad);
    void adDidDismissFullScreenContent(const FullScreenAd* ad);
    void adDidFailToPresentFullScreenContent(const FullScreenAd* ad, const QString& error);
    [[nodiscard]] bool isAppOpenAdFresh() const;

    [[nodiscard]] const AppOpenAd* appOpenAd() const { return appOpenAd_.get(); }
    [[nodiscard]] bool isLoadingAd() const { return isLoadingAd_; }
    [[nodiscard]] bool isShowingAd() const { return isShowingAd_; }
    // False from will-resign-active until will-enter-foreground: only a return to the front
    // shows the ad.
    [[nodiscard]] bool checkDeviceState() const { return checkDeviceState_; }
    [[nodiscard]] bool isLaunchAdPending() const { return isLaunchAdPending_; }
    [[nodiscard]] bool hasStartedLaunchAdWait() const { return hasStartedLaunchAdWait_; }

private:
    std::shared_ptr<AppOpenAd> appOpenAd_;
    bool isLoadingAd_ = false;
    bool isShowingAd_ = false;
    bool checkDeviceState_ = true;
    QDateTime loadTime_;
    UserDefaults* defaults_;
    bool isLaunchAdPending_ = false;
    bool hasStartedLaunchAdWait_ = false;
    // A failure to present reloads once per activation; an ad that keeps failing would otherwise
    // load and fail without end.
    bool hasReloadedAfterFailedPresent_ = false;
};
