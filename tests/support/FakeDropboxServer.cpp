/*
 * Configures the Dropbox fake: its sign-in and token paths and the environment that points the app
 * at them, then three API handlers. Each handler goes through the authorizing wrapper with a call
 * record. RPC bodies are checked the way Dropbox checks them before the test's scripted route is
 * asked, and continue is answered from `nextPages`. The server starts only after every handler is
 * added.
 */
#include "support/FakeDropboxServer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The arguments of an RPC call: a JSON object sent as application/json; none when Dropbox would
// refuse the body.
std::optional<QJsonObject> argumentsOf(const HttpRequest& request)
{
    // A missing Content-Type counts as empty and fails; "application/json; charset=utf-8" passes.
    if (!request.header("Content-Type").value_or("").startsWith("application/json"))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    // Arrays, scalars and unparseable bodies are all refused here.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

HttpResponse badInput(const QByteArray& endpoint)
{
    return HttpResponse::text(
        400, "Error in call to API function \"" + endpoint + "\": request body: could not decode input as JSON");
}
} // namespace

HttpResponse dropboxTooManyRequests(int retryAfter)
{
    // The wait is given twice, in the JSON error and in a Retry-After header; for 5, both read 5.
    HttpResponse response = jsonResponse(429,
        R"({"error_summary":"too_many_requests/..","error":{"reason":{".tag":"too_many_requests"},"retry_after":)"
            + QByteArray::number(retryAfter) + "}}");
    response.headers.append(HttpHeader { "Retry-After", QByteArray::number(retryAfter) });
    return response;
}

FakeDropboxServer::FakeDropboxServer()
    : FakeOAuthServer("/oauth2/authorize", "/oauth2/token",
        { { "TUNEVALE_DROPBOX_AUTHORIZATION_URL", "/oauth2/authorize" },
            { "TUNEVALE_DROPBOX_TOKEN_URL", "/oauth2/token" }, { "TUNEVALE_DROPBOX_API_URL", "/2" },
            { "TUNEVALE_DROPBOX_CONTENT_URL", "/2" } })
{
    server_.addHandler("/2/files/list_folder", [this](const HttpRequest& r) {
        // The call is recorded with its raw body even when that body is then refused with 400.
        return authorized(
            r,
            [this](const HttpRequest& request) {
                const std::optional<QJsonObject> arguments = argumentsOf(request);
                if (!arguments || !arguments->value("path").isString())
                    return badInput("files/list_folder");
                return listFolder(request);
            },
            "list:" + r.body);
    });
    server_.addHandler("/2/files/list_folder/continue", [this](const HttpRequest& r) {
        const std::optional<QJsonObject> arguments = argumentsOf(r);
        // The cursor for the record is read leniently, so a malformed body records "continue:"
        // with nothing after it, while continueListing still refuses it.
        const QString cursor = arguments ? arguments->value("cursor").toString() : QString();
        return authorized(
            r, [this](const HttpRequest& request) { return continueListing(request); }, "continue:" + cursor);
    });
    server_.addHandler("/2/files/download", [this](const HttpRequest& r) {
        return authorized(r, download, "download:" + r.header("Dropbox-API-Arg").value_or("<none>"));
    });
    start();
}

HttpResponse FakeDropboxServer::continueListing(const HttpRequest& request)
{
    const std::optional<QJsonObject> arguments = argumentsOf(request);
    // Exactly one key is allowed, so {"cursor":"c1","limit":5} gets the same 400 as an undecodable
    // body.
    if (!arguments || arguments->size() != 1 || !arguments->value("cursor").isString())
        return badInput("files/list_folder/continue");
    const QByteArray cursor = arguments->value("cursor").toString().toUtf8();
    if (!nextPages.contains(cursor))
        return jsonResponse(409, R"({"error_summary":"reset/..","error":{".tag":"reset"}})");
    // The stored page text is returned as it is, without checking that it is JSON.
    return jsonResponse(200, nextPages.value(cursor));
}
