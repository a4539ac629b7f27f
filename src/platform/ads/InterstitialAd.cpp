#include "platform/ads/InterstitialAd.h"

#include "platform/ads/TestAdNetwork.h"

InterstitialAd::InterstitialAd(const QString& adUnitID)
    : FullScreenAd(adUnitID, QStringLiteral("Interstitial"))
{ }

void InterstitialAd::load(const QString& adUnitID, const AdRequest&, LoadCompletion completion)
{
    TestAdNetwork::shared().request(adUnitID, TestAdNetwork::Format::Interstitial,
        [adUnitID, completion = std::move(completion)](std::optional<QString> error) {
            if (error)
                completion(nullptr, error);
            else
                completion(std::shared_ptr<InterstitialAd>(new InterstitialAd(adUnitID)), std::nullopt);
        });
}
