/*
 * Builds app-open ads through FullScreenAd's shared loader, named "App open"; the request's
 * contents are unused.
 */
#include "platform/ads/AppOpenAd.h"

AppOpenAd::AppOpenAd(const QString& adUnitID)
    : FullScreenAd(adUnitID, QStringLiteral("App open"))
{ }

void AppOpenAd::load(const QString& adUnitID, const AdRequest&, LoadCompletion completion)
{
    FullScreenAd::load<AppOpenAd>(adUnitID, TestAdNetwork::Format::AppOpen, std::move(completion));
}
