/*
 * Lists Drive files and downloads file content through the Drive v3 REST endpoints, signing each
 * request with the service's authorizer. executeFilesList starts listPage, which sends one
 * files.list request and, in its reply callback, adds that page's resources to the files gathered
 * so far. It then either calls itself with the next page token or answers. The completion runs
 * once, with every file or with the first failure. The authorizer is held as a guarded pointer, so
 * a listing that outlives its session fails before its next page. downloadMedia leaves the
 * writing, progress and size check to streamToFile.
 */
#include "platform/cloud/GoogleDriveService.h"

#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/ServiceFailure.h"
#include "platform/cloud/StreamedDownload.h"
#include "platform/core/BuildSettings.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/JsonBody.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
const QString filesURL = QStringLiteral("/drive/v3/files");

// A key that is absent or holds a non-string gives none, so an id sent as a JSON number reads as
// missing.
std::optional<QString> textOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Drive writes 64-bit numbers as strings.
std::optional<qint64> byteCountOf(const QJsonValue& value)
{
    // A string is parsed with toLongLong and anything else is read as a double; ok or isDouble
    // then decides whether the count stands. Example: "1048576" gives 1048576, "12kB" gives none,
    // the number 42 gives 42, and an absent size gives none because it is not a double.
    bool ok = false;
    const qint64 count = value.isString() ? value.toString().toLongLong(&ok) : qint64(value.toDouble(-1));
    if (value.isString() ? !ok : !value.isDouble())
        return std::nullopt;
    return count;
}

// Every field stays optional, so a resource missing any of them still becomes an entry; an element
// that is not an object becomes an entry with every field none.
DriveFile fileFrom(const QJsonObject& resource)
{
    return { textOf(resource, QStringLiteral("id")), textOf(resource, QStringLiteral("name")),
        textOf(resource, QStringLiteral("mimeType")), byteCountOf(resource.value(QStringLiteral("size"))) };
}

// Zero when the reply carries no HTTP status, as on a transport failure; zero lies outside 200–299
// and so counts as a failure below.
int statusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Queued on the application object, so the completion runs from the event loop after the listing
// call has returned, never inside it.
void failLater(const GoogleDriveService::ListCompletion& completion, const QString& error)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion, error] { completion(std::nullopt, error); }, Qt::QueuedConnection);
}

// One page, then the next while there is one and `followPages`; the listing may outlive its service.
void listPage(const QPointer<OAuthSession>& authorizer, bool followPages, const DriveFilesListQuery& query,
    const std::optional<QString>& pageToken, QList<DriveFile> sofar, GoogleDriveService::ListCompletion completion)
{
    // The guarded pointer turns null once the session is destroyed, which may happen between two
    // pages.
    if (!authorizer) {
        failLater(completion, QStringLiteral("Not signed in."));
        return;
    }
    QList<std::pair<QString, QString>> parameters { { QStringLiteral("q"), query.q },
        { QStringLiteral("fields"), query.fields } };
    if (pageToken)
        parameters.append({ QStringLiteral("pageToken"), *pageToken });
    // Built from bytes that are already encoded, so QUrl does not encode the form a second time.
    const QUrl url = QUrl::fromEncoded(
        (BuildSettings::googleDriveURL() + filesURL).toUtf8() + '?' + formEncoded(parameters), QUrl::StrictMode);
    // The first lambda makes the request with the token the session supplies. The second gets the
    // reply, or null with the session's failure text when no request could be made.
    authorizer->send([url](QNetworkAccessManager& network,
                         const QString& token) { return network.get(authorizedRequest(url, token)); },
        [authorizer, followPages, query, sofar = std::move(sofar), completion](
            QNetworkReply* reply, const std::optional<QString>& failure) mutable {
            if (!reply) {
                completion(std::nullopt, failure);
                return;
            }
            // The body is read before the status is checked, so the failure text can draw on what
            // Drive answered.
            const QByteArray answer = reply->readAll();
            const int status = statusOf(reply);
            if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
                completion(std::nullopt, serviceFailureText(QStringLiteral("Google Drive"), *reply, answer));
                return;
            }
            // A body that is not a JSON object and a page without a files array both end here as
            // unreadable.
            const std::optional<QJsonObject> page = jsonObject(answer);
            const QJsonValue files = page ? page->value(QStringLiteral("files")) : QJsonValue();
            if (!files.isArray()) {
                completion(std::nullopt, QStringLiteral("Google Drive sent a listing that could not be read."));
                return;
            }
            for (const QJsonValue& resource : files.toArray())
                sofar.append(fileFrom(resource.toObject()));
            // An empty token counts as no token, so the listing ends there.
            const std::optional<QString> next = textOf(*page, QStringLiteral("nextPageToken"));
            if (followPages && next && !next->isEmpty()) {
                // The gathered files move into the next page's call and the completion is passed
                // on, so it still runs only once for the whole listing.
                listPage(authorizer, followPages, query, next, std::move(sofar), std::move(completion));
                return;
            }
            completion(std::move(sofar), std::nullopt);
        });
}
} // namespace

void GoogleDriveService::executeFilesList(const DriveFilesListQuery& query, ListCompletion completion)
{
    // Each listing starts with no page token and an empty list; the follow-pages flag is read now,
    // so changing it later leaves listings already running as they are.
    listPage(authorizer_, shouldFetchNextPages_, query, std::nullopt, {}, std::move(completion));
}

void GoogleDriveService::downloadMedia(const QString& fileId, std::optional<qint64> size, const QString& destination,
    std::weak_ptr<const void> owner, Progress progress, DownloadCompletion completion)
{
    // Without an authorizer the download fails on the next turn of the event loop, and progress is
    // never called.
    if (!authorizer_) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [completion] { completion(false); }, Qt::QueuedConnection);
        return;
    }
    // The id stays one path segment whatever it holds.
    const QUrl url = QUrl::fromEncoded(
        (BuildSettings::googleDriveURL() + filesURL).toUtf8() + '/' + QUrl::toPercentEncoding(fileId) + "?alt=media",
        QUrl::StrictMode);
    // streamToFile gets the request maker, the destination, a progress adapter that drops the
    // total, the completion, a check of whether the owner still lives, and the listed size for the
    // reply.
    streamToFile(
        *authorizer_,
        [url](QNetworkAccessManager& network, const QString& token) {
            return network.get(authorizedRequest(url, token));
        },
        destination, [progress](qint64 received, qint64) { progress(received); }, std::move(completion),
        [owner] { return !owner.expired(); }, [size](const QNetworkReply&) { return size; });
}
