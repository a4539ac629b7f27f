/*
 * Checks the help-video address from the build settings. pageURL accepts a qrc page present among
 * the resources, or an http or https URL with a host. url applies that check to the build's
 * setting on each call, and showsPage combines the result with whether the network is available.
 */
#include "onboarding/HelpVideo.h"

#include "platform/core/BuildSettings.h"
#include "platform/net/Reachability.h"

#include <QFile>

namespace {
bool isShipped(const QUrl& url)
{
    return url.scheme() == u"qrc";
}
} // namespace

std::optional<QUrl> HelpVideo::pageURL(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return std::nullopt;
    if (isShipped(url))
        return QFile::exists(u':' + url.path()) ? std::optional(url) : std::nullopt;
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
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

bool HelpVideo::showsPage(bool networkAvailable)
{
    const QUrl page = url();
    // An unusable address gives an empty url and is never shown; a shipped page shows without a
    // network.
    return !page.isEmpty() && (networkAvailable || isShipped(page));
}
