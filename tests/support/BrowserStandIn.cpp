/*
 * Stands in for the shared URL opener while it lives, keeping one visit per opened page and
 * fetching loopback pages with the object's own network manager. Each redirect is checked before
 * it is followed. A loopback redirect is allowed; any other ends the visit as refused. The status
 * is filled in when the reply finishes.
 */
#include "support/BrowserStandIn.h"

#include <QNetworkReply>

namespace {
bool isLoopback(const QUrl& url)
{
    return url.host() == QStringLiteral("127.0.0.1");
}
} // namespace

BrowserStandIn::BrowserStandIn()
{
    UrlOpener::setShared(this);
}

BrowserStandIn::~BrowserStandIn()
{
    UrlOpener::setShared(nullptr);
}

void BrowserStandIn::open(const QUrl& url)
{
    // The index is captured, not a reference, because later appends may move the list's elements.
    const qsizetype index = visits_.size();
    visits_.append({ url, {}, 0, !isLoopback(url) });
    // A refused or held page keeps its visit with status 0 and sends no request.
    if (visits_[index].refused || held_)
        return;
    QNetworkRequest request(url);
    // Each address is looked at before the visit goes on to it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = network_.get(request);
    // With the reply as context, these handlers are disconnected once the reply is deleted.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, index, reply](const QUrl& next) {
        visits_[index].redirects.append(next);
        if (!isLoopback(next)) {
            visits_[index].refused = true;
            reply->abort();
            return;
        }
        // A user-verified redirect is followed only once this is emitted.
        emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, index, reply] {
        visits_[index].status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
    });
}
