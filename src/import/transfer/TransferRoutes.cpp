/*
 * Wires the transfer page's HTTP routes to the Transfer folder in context.base: the page itself,
 * listings, folder creation, streamed uploads and downloads. A guard runs before the handlers and
 * refuses cross-origin POSTs. Every folder or file name that these handlers build a path from
 * passes through sanitizedTransferName first.
 */
#include "import/transfer/TransferRoutes.h"

#include "import/transfer/TransferFolderQuery.h"
#include "import/transfer/TransferListing.h"
#include "import/transfer/TransferName.h"
#include "import/transfer/TransferUpload.h"
#include "platform/net/HttpServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>

namespace {

const QString pageResource = QStringLiteral(":/transfer/index.html");

// Only a POST that carries an Origin header can be refused. A request without one passes.
std::optional<HttpResponse> refuseForeignPost(const HttpRequest& head)
{
    if (head.method != "POST")
        return std::nullopt;
    const auto origin = head.header("Origin");
    if (!origin)
        return std::nullopt;
    const auto host = head.header("Host");
    if (host && origin->compare("http://" + *host, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return HttpResponse::text(403, "forbidden origin");
}

HttpResponse list(const QString& base, const QSet<QString>& extensions, const HttpRequest& request)
{
    const QString folder = decodedQueryValue(request, "folder");
    // A listing is top-level only when there is no folder value. A folder value that sanitizes to
    // nothing lists base, but without its sub-folders.
    const auto listing = transferListing(transferFolderFromQuery(base, folder), folder.isEmpty(), extensions);
    if (!listing)
        return HttpResponse::text(400, "error");
    return HttpResponse::text(200, *listing);
}

HttpResponse makeFolder(const QString& base, const HttpRequest& request)
{
    // The body must be valid UTF-8 and a JSON object whose values are all strings, holding at
    // least "name".
    if (!strictUtf8(request.body))
        return HttpResponse::text(400, "bad request");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return HttpResponse::text(400, "bad request");
    const QJsonObject object = document.object();
    if (!object.contains(u"name")
        || std::any_of(object.begin(), object.end(), [](const auto& value) { return !value.isString(); }))
        return HttpResponse::text(400, "bad request");

    const QString name = sanitizedTransferName(object.value(u"name").toString());
    if (name.isEmpty())
        return HttpResponse::text(400, "invalid name");
    // lstat does not follow symbolic links, so any existing entry at that path, even a file or a
    // dangling link, answers "exists" and nothing is created.
    const QByteArray path = QFile::encodeName(base + u'/' + name);
    struct stat existing { };
    if (::lstat(path.constData(), &existing) == 0)
        return HttpResponse::text(200, "exists");
    // The 0777 mode is reduced by the process umask.
    if (::mkdir(path.constData(), 0777) != 0) {
        // A name longer than the file system takes is the browser's fault, not ours.
        if (errno == ENAMETOOLONG)
            return HttpResponse::text(400, "invalid name");
        return HttpResponse::empty(500);
    }
    return HttpResponse::text(200, "created");
}

HttpResponse download(const QString& base, const HttpRequest& request)
{
    const QString file = decodedQueryValue(request, "file");
    if (file.isEmpty())
        return HttpResponse::text(400, "missing file");
    const QString name = sanitizedTransferName(file);
    if (name.isEmpty())
        return HttpResponse::text(400, "invalid filename");
    const QString folder = transferFolderFromQuery(base, decodedQueryValue(request, "folder"));
    // Double quotes in the name are backslash-escaped for the quoted filename parameter. Control
    // characters were already refused by sanitizedTransferName.
    const QByteArray quotedName = name.toUtf8().replace("\"", "\\\"");
    auto response = HttpResponse::fromFile(200,
        { { "Content-Disposition", "attachment; filename=\"" + quotedName + '"' },
            { "Content-Type", "application/octet-stream" } },
        folder + u'/' + name);
    // When fromFile gives no response, the answer is 404.
    if (!response)
        return HttpResponse::empty(404);
    return std::move(*response);
}

QByteArray transferPage()
{
    QFile page(pageResource);
    // A resource that cannot be opened yields an empty page.
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

} // namespace

void addTransferRoutes(HttpServer& server, const TransferRouteContext& context)
{
    server.setGuard(refuseForeignPost);
    // The page is read once, when the routes are added, and the same bytes are served to every
    // request.
    server.addHandler("/", [page = transferPage()](const HttpRequest&) { return HttpResponse::html(page); });
    server.addHandler(
        "/list", [context](const HttpRequest& request) { return list(context.base, context.extensions, request); });
    server.addHandler(
        "/mkdir", [base = context.base](const HttpRequest& request) { return makeFolder(base, request); });
    // Each upload request gets its own TransferUpload, bound to the folder named in that request's
    // query.
    server.addStreamingHandler("/upload", [context](const HttpRequest& head) {
        return std::make_unique<TransferUpload>(
            transferFolderFromQuery(context.base, decodedQueryValue(head, "folder")), context.extensions,
            context.uploadEnded);
    });
    server.addHandler(
        "/download", [base = context.base](const HttpRequest& request) { return download(base, request); });
}
