/*
 * Lists a OneDrive folder's children by following the service's paging links one page at a time.
 * fetchAll builds the first address from itemId_ and puts the token, that first URL and the
 * caller's completion into one shared Gathered. fetchFrom asks fetchPage for each page, appends
 * its items, and moves on to the page's nextLink until a page has none. The shared pointer keeps
 * that state alive across the asynchronous replies. The completion gets the items in page order,
 * or the first failure's text with everything gathered so far dropped.
 */
#include "platform/cloud/OneDriveListing.h"

#include "platform/cloud/ServiceFailure.h"
#include "platform/core/BuildSettings.h"
#include "platform/net/SharedNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include <memory>

namespace {
// Strict mode gives an invalid QUrl for wrongly encoded input, which fetchPage then refuses before
// any request is made.
QUrl parsed(const QString& address)
{
    return QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
}

// QUrl::port() is -1 when no port is written, so an address with an explicit default port and one
// without it count as different servers.
bool sameServer(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

// The pages gathered so far of one listing.
struct Gathered {
    // Sent as the Bearer token with every page.
    QString token;
    // The only server that later pages may come from.
    QUrl first;
    // Compared as exact strings, so the same page spelled differently is not caught here.
    QSet<QString> fetched;
    QList<DriveItem> items;
    OneDriveListing::ListCompletion completion;
};

// The address is recorded before the request, so a page whose nextLink points back to itself is
// refused. `listing` is captured by value, so the caller's object need not outlive the replies.
void fetchFrom(const OneDriveListing& listing, const QString& address, std::shared_ptr<Gathered> gathered)
{
    gathered->fetched.insert(address);
    listing.fetchPage(address, gathered->token,
        [listing, gathered](std::optional<DriveChildrenPage> page, std::optional<QString> error) {
            if (!page) {
                gathered->completion(std::nullopt, error);
                return;
            }
            gathered->items += page->value;
            if (!page->nextLink) {
                gathered->completion(std::move(gathered->items), std::nullopt);
                return;
            }
            // The token goes only to the server of the first page, and a page that comes round
            // again would never end the listing.
            if (!sameServer(parsed(*page->nextLink), gathered->first)) {
                gathered->completion(std::nullopt, QStringLiteral("OneDrive sent a next page on another server."));
                return;
            }
            if (gathered->fetched.contains(*page->nextLink)) {
                gathered->completion(std::nullopt, QStringLiteral("OneDrive sent a page of the listing twice."));
                return;
            }
            // Each page is requested from the previous page's reply handler, not in a loop, so the
            // call stack does not grow with the number of pages.
            fetchFrom(listing, *page->nextLink, gathered);
        });
}
} // namespace

OneDriveListing::OneDriveListing(QString itemId)
    : itemId_(std::move(itemId))
{ }

// An empty, invalid or relative address calls the completion at once, before this returns, and
// sends nothing.
void OneDriveListing::fetchPage(const QString& address, const QString& token, PageCompletion completion) const
{
    const QUrl url = parsed(address);
    if (address.isEmpty() || !url.isValid() || url.isRelative()) {
        completion(std::nullopt, QStringLiteral("unsupported URL"));
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = sharedNetworkAccessManager().get(request);
    // The reply is the connection's context, so the handler goes away with the reply.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The HTTP status is checked first, so a non-2xx answer gets the OneDrive wording. With no
        // status at all (no HTTP answer), the transport error decides instead.
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            completion(std::nullopt, oneDriveErrorText(status.toInt()));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            completion(std::nullopt, serviceFailureText(QStringLiteral("OneDrive"), *reply, {}));
            return;
        }
        // The decoder yields either a page or the text of why the body could not be read as one.
        auto decoded = decodeDriveChildrenPage(reply->readAll());
        if (auto* page = std::get_if<DriveChildrenPage>(&decoded))
            completion(std::move(*page), std::nullopt);
        else
            completion(std::nullopt, std::get<QString>(decoded));
    });
}

// For example, itemId "ABC" gives graphURL + "/v1.0/me/drive/items/ABC/children?$top=200". "root"
// uses the drive's root path instead.
void OneDriveListing::fetchAll(const QString& token, ListCompletion completion) const
{
    const QString address = BuildSettings::graphURL()
        + (itemId_ == QLatin1String("root")
                ? QStringLiteral("/v1.0/me/drive/root/children?$top=200")
                : QStringLiteral("/v1.0/me/drive/items/") + itemId_ + QStringLiteral("/children?$top=200"));
    auto gathered = std::make_shared<Gathered>();
    gathered->token = token;
    gathered->first = parsed(address);
    gathered->completion = std::move(completion);
    fetchFrom(*this, address, gathered);
}
