/*
 * Calls the Dropbox API through the OAuth session. Folder listings follow each cursor page by
 * page, gathering entries until none remain, and downloads stream a file to disk with progress.
 * Every listing answer, success or failure, reaches the caller through the completion. A server's
 * retry delay is kept in retryNotBefore_, so later listings answer with a wait without sending
 * anything. Also encodes the Dropbox-API-Arg header value.
 */
#include "platform/cloud/DropboxClient.h"

#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/ServiceFailure.h"
#include "platform/cloud/StreamedDownload.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Clock.h"
#include "platform/net/JsonBody.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
int statusOf(const QNetworkReply* reply)
{
    // A reply without a status reads as 0, which isSuccess rejects.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

const QString dropboxName = QStringLiteral("Dropbox");

// An endpoint's error as text: its summary for an error of the call itself (409), else the
// failure in the app's words.
QString describeFailure(QNetworkReply* reply, const QByteArray& body)
{
    if (statusOf(reply) == 409) {
        // A body that is not a JSON object yields no summary and falls back to the general text.
        const QJsonValue summary = QJsonDocument::fromJson(body).object().value(QStringLiteral("error_summary"));
        if (summary.isString())
            return summary.toString();
    }
    return serviceFailureText(dropboxName, *reply, body);
}

DropboxEntry entryFrom(const QJsonObject& metadata)
{
    DropboxEntry entry;
    const QString tag = metadata.value(QStringLiteral(".tag")).toString();
    // Any tag other than folder or file, deleted among them, maps to Deleted.
    entry.kind = tag == QLatin1String("folder") ? DropboxEntry::Kind::Folder
        : tag == QLatin1String("file")          ? DropboxEntry::Kind::File
                                                : DropboxEntry::Kind::Deleted;
    entry.name = metadata.value(QStringLiteral("name")).toString();
    const QJsonValue pathLower = metadata.value(QStringLiteral("path_lower"));
    // Only a string is taken; otherwise pathLower stays none.
    if (pathLower.isString())
        entry.pathLower = pathLower.toString();
    return entry;
}

// One page of a folder listing: its entries, and the cursor of the next page while there is one.
struct ListingPage {
    QList<DropboxEntry> entries;
    std::optional<QString> next;
};

// None when the body is not a page of a listing.
std::optional<ListingPage> pageOf(const QByteArray& body)
{
    const std::optional<QJsonObject> result = jsonObject(body);
    const QJsonValue listed = result ? result->value(QStringLiteral("entries")) : QJsonValue();
    if (!listed.isArray())
        return std::nullopt;
    ListingPage page;
    for (const QJsonValue& metadata : listed.toArray()) {
        // One record without a string tag or name rejects the whole page rather than being
        // skipped.
        if (!metadata[QStringLiteral(".tag")].isString() || !metadata[QStringLiteral("name")].isString())
            return std::nullopt;
        page.entries.append(entryFrom(metadata.toObject()));
    }
    if (result->value(QStringLiteral("has_more")).toBool()) {
        const QJsonValue cursor = result->value(QStringLiteral("cursor"));
        // has_more with a missing or empty cursor can't be continued, so the page is rejected.
        if (!cursor.isString() || cursor.toString().isEmpty())
            return std::nullopt;
        page.next = cursor.toString();
    }
    return page;
}

void answerLater(const DropboxClient::ListCompletion& completion, const QString& error)
{
    // Queued on the application object, so the completion runs later from the event loop and never
    // inside the listFolder call itself.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion, error] { completion(std::nullopt, error); }, Qt::QueuedConnection);
}
} // namespace

QByteArray dropboxApiArg(const QJsonObject& argument)
{
    const QString json = QString::fromUtf8(QJsonDocument(argument).toJson(QJsonDocument::Compact));
    QByteArray escaped;
    escaped.reserve(json.size());
    for (const QChar c : json) {
        if (c.unicode() < 0x7F)
            escaped.append(char(c.unicode()));
        else
            escaped.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return escaped;
}

DropboxClient::DropboxClient(OAuthSession& session)
    : session_(session)
{ }

void DropboxClient::listFolder(const QString& path, ListCompletion completion)
{
    const QJsonObject argument {
        { QStringLiteral("path"), path },
        { QStringLiteral("recursive"), false },
        { QStringLiteral("include_media_info"), false },
        { QStringLiteral("include_deleted"), false },
        { QStringLiteral("include_has_explicit_shared_members"), false },
        { QStringLiteral("include_mounted_folders"), true },
        { QStringLiteral("include_non_downloadable_files"), true },
    };
    if (retryNotBefore_) {
        // secsTo turns negative once the time has passed. With 30 seconds left, the caller gets
        // the wait text for 30 seconds and no request goes out.
        const qint64 wait = Clock::shared().now().secsTo(*retryNotBefore_);
        if (wait > 0) {
            answerLater(completion, waitBeforeRetryText(dropboxName, wait));
            return;
        }
        // Cleared once due, so only a later failure sets a new wait.
        retryNotBefore_.reset();
    }
    listPage(QStringLiteral("/files/list_folder"), argument, {}, std::move(completion));
}

void DropboxClient::listPage(
    const QString& endpoint, const QJsonObject& argument, QList<DropboxEntry> sofar, ListCompletion completion)
{
    const QByteArray body = QJsonDocument(argument).toJson(QJsonDocument::Compact);
    const QString url = BuildSettings::dropboxApiURL() + endpoint;
    session_.send(
        [url, body](QNetworkAccessManager& network, const QString& token) {
            QNetworkRequest request = authorizedRequest(QUrl(url), token);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            return network.post(request, body);
        },
        [this, argument, sofar = std::move(sofar), completion](
            QNetworkReply* reply, const std::optional<QString>& failure) mutable {
            // A null reply ends the listing with the session's failure text.
            if (!reply) {
                completion(std::nullopt, failure);
                return;
            }
            const QByteArray answer = reply->readAll();
            if (reply->error() != QNetworkReply::NoError || !isSuccess(statusOf(reply))) {
                // Only a reply naming a retry delay sets the wait; a delay of 120 seconds blocks
                // listFolder until two minutes from now.
                if (const std::optional<qint64> wait = retryAfterSeconds(*reply))
                    retryNotBefore_ = Clock::shared().now().addSecs(*wait);
                completion(std::nullopt, describeFailure(reply, answer));
                return;
            }
            std::optional<ListingPage> page = pageOf(answer);
            if (!page) {
                completion(std::nullopt, QStringLiteral("Dropbox sent a listing that could not be read."));
                return;
            }
            // The entries gathered so far move through each lambda into the next request, so the
            // completion gets every page at once.
            sofar += page->entries;
            if (!page->next) {
                completion(std::move(sofar), std::nullopt);
                return;
            }
            // A cursor that comes round again would never end the listing.
            if (argument.value(QStringLiteral("cursor")).toString() == *page->next) {
                completion(std::nullopt, QStringLiteral("Dropbox sent a page of the listing twice."));
                return;
            }
            listPage(QStringLiteral("/files/list_folder/continue"), { { QStringLiteral("cursor"), *page->next } },
                std::move(sofar), std::move(completion));
        });
}

void DropboxClient::download(
    const QString& pathLower, const QString& destination, Progress progress, DownloadCompletion completion)
{
    const QByteArray argument = dropboxApiArg({ { QStringLiteral("path"), pathLower } });
    const QString url = BuildSettings::dropboxContentURL() + QStringLiteral("/files/download");
    streamToFile(
        session_,
        [url, argument](QNetworkAccessManager& network, const QString& token) {
            QNetworkRequest request = authorizedRequest(QUrl(url), token);
            request.setRawHeader("Dropbox-API-Arg", argument);
            // No body and therefore no Content-Type, as the content endpoints expect.
            return network.sendCustomRequest(request, QByteArrayLiteral("POST"));
        },
        destination,
        [progress](qint64 received, qint64 total) {
            // An unknown total, reported as zero or less, gives no progress rather than a division
            // by it.
            if (total > 0)
                progress(double(received) / double(total));
        },
        std::move(completion), {},
        [](const QNetworkReply& reply) -> std::optional<qint64> {
            // The content endpoints tell the file's metadata, its size among it, in a header.
            const QJsonValue size
                = QJsonDocument::fromJson(reply.rawHeader("Dropbox-API-Result")).object().value(QStringLiteral("size"));
            // A missing header or a size that is not a number leaves the size unknown to
            // streamToFile.
            if (!size.isDouble())
                return std::nullopt;
            return size.toInteger();
        });
}
