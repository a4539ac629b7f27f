#pragma once

#include "ads/FullScreenAdPlayback.h"
#include "platform/core/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class FullScreenAd;
class InterstitialAd;

// Loads one interstitial at a time and presents it on request over the top-most screen; a screen
// owns one for as long as it exists. Failed loads are retried every 5 s, shows that find no ad or
// no window every second. The two retries are independent: a show retry never cancels a load
// retry (which would leave it polling for an ad that no load brings) and a failed load never drops
// a pending show. Playback pauses while an ad covers the app and resumes after it; each closed or
// failed ad starts the next load.
class InterstitialAdLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr std::chrono::milliseconds loadRetryDelay { 5000 };
    static constexpr std::chrono::milliseconds showRetryDelay { 1000 };

    // Pauses and resumes through the app's playback.
    explicit InterstitialAdLoader(QObject* parent = nullptr);
    explicit InterstitialAdLoader(FullScreenAdPlayback playback, QObject* parent = nullptr);

    // Starts one load and returns; there is no guard against loads already running.
    Q_INVOKABLE void loadInterstitial();
    // Presents the held ad, or tries again a second later.
    Q_INVOKABLE void showInterstitialIfReady();

    [[nodiscard]] InterstitialAd* interstitial() const { return interstitial_.get(); }

private:
    void scheduleRetry(std::optional<Scheduler::TaskId>& timer, std::chrono::milliseconds after,
        void (InterstitialAdLoader::*action)());
    void cancelRetry(std::optional<Scheduler::TaskId>& timer);
    void adDidLoad(std::shared_ptr<InterstitialAd> ad);
    void adDidClose(const FullScreenAd* ad);
    [[nodiscard]] const FullScreenAdPlayback& playback() const;

    std::optional<FullScreenAdPlayback> playback_;
    std::shared_ptr<InterstitialAd> interstitial_;
    std::optional<Scheduler::TaskId> loadRetryTimer_;
    std::optional<Scheduler::TaskId> showRetryTimer_;
};
