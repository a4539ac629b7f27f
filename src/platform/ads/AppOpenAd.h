#pragma once

#include "platform/ads/AdRequest.h"
#include "platform/ads/FullScreenAd.h"

#include <functional>
#include <memory>
#include <optional>

// A full-screen app-open ad of the test ad network, shown as the app comes back to the front.
class AppOpenAd : public FullScreenAd {
    Q_OBJECT
public:
    using LoadCompletion = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<QString> error)>;

    // Completes on the main thread with an ad, or with an error and no ad.
    static void load(const QString& adUnitID, const AdRequest& request, LoadCompletion completion);

private:
    friend class FullScreenAd;
    explicit AppOpenAd(const QString& adUnitID);
};
