#include "onboarding/HelpVideo.h"

#include "platform/core/BuildSettings.h"
#include "platform/net/Reachability.h"

std::optional<QUrl> HelpVideo::pageURL(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl HelpVideo::url()
{
    return pageURL(BuildSettings::helpVideoURL()).value_or(QUrl());
}

bool HelpVideo::isNetworkReachable()
{
    return Reachability::shared().isReachable();
}
