/*
 * Creates interstitial ads through FullScreenAd's loader using the interstitial format; the ad
 * request is accepted but ignored.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/TestAdNetwork.h"

InterstitialAd::InterstitialAd(const QString& adUnitID)
    : FullScreenAd(adUnitID, QStringLiteral("Interstitial"))
{ }

void InterstitialAd::load(const QString& adUnitID, const AdRequest&, LoadCompletion completion)
{
    FullScreenAd::load<InterstitialAd>(adUnitID, TestAdNetwork::Format::Interstitial, std::move(completion));
}
