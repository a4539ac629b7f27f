#include "support/FakeGoogleServer.h"

#include "platform/net/HttpQuery.h"

#include <QUrl>

namespace {
const QByteArray filesPath = "/drive/v3/files";
}

FakeGoogleServer::FakeGoogleServer()
    : FakeOAuthServer("/auth", "/token",
        { { "TUNEVALE_GOOGLE_AUTHORIZATION_URL", "/auth" }, { "TUNEVALE_GOOGLE_TOKEN_URL", "/token" },
            { "TUNEVALE_GOOGLE_REVOCATION_URL", "/revoke" }, { "TUNEVALE_GOOGLE_DRIVE_URL", "" } })
{
    server_.addHandler("/revoke", [this](const HttpRequest& r) {
        record("revoke:" + formValue(queryItems("?" + r.body), "token"));
        return jsonResponse(200, "{}");
    });
    server_.addHandler(filesPath, [this](const HttpRequest& r) {
        return authorized(r, listFiles,
            "list:" + formValue(r.query, "q") + "|" + formValue(r.query, "fields") + "|"
                + formValue(r.query, "pageToken"));
    });
    // One file's media: a path per file id.
    start([this](const HttpRequest& head) -> std::optional<HttpResponse> {
        if (!head.path.startsWith(filesPath + '/'))
            return std::nullopt;
        const QByteArray id = head.path.mid(filesPath.size() + 1);
        const QString query = QString::fromUtf8(head.target.mid(head.target.indexOf('?') + 1));
        const Route route
            = files.value(QUrl::fromPercentEncoding(id), [](const HttpRequest&) { return jsonResponse(404, "{}"); });
        return authorized(head, route, "get:" + QString::fromUtf8(id) + "?" + query);
    });
}
