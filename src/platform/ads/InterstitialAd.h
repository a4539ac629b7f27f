#pragma once

#include "platform/ads/AdRequest.h"
#include "platform/ads/FullScreenAd.h"

#include <functional>
#include <memory>
#include <optional>

// A full-screen interstitial of the test ad network.
class InterstitialAd : public FullScreenAd {
    Q_OBJECT
public:
    using LoadCompletion = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<QString> error)>;

    // Completes on the main thread with an ad, or with an error and no ad.
    static void load(const QString& adUnitID, const AdRequest& request, LoadCompletion completion);

private:
    friend class FullScreenAd;
    explicit InterstitialAd(const QString& adUnitID);
};
