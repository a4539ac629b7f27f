/*
 * Sets up the Google fake: sign-in, token, revocation and Drive paths, a revoke handler that only
 * records, the files.list handler, and a fallback for per-file media paths that a fixed handler
 * path cannot match. Each Drive call is recorded with its values before the authorizing wrapper
 * answers. Token refusals are reworded as Google's OAuth errors.
 */
#include "support/FakeGoogleServer.h"

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpQuery.h"

namespace {
const QByteArray filesPath = "/drive/v3/files";
}

QString formValue(const QList<HttpQueryItem>& query, QByteArrayView name)
{
    const std::optional<QByteArray> raw = firstQueryValue(query, name);
    if (!raw)
        return QStringLiteral("<none>");
    return formDecoded(*raw).value_or(QStringLiteral("<undecodable>"));
}

FakeGoogleServer::FakeGoogleServer()
    : FakeOAuthServer("/auth", "/token",
        { { "TUNEVALE_GOOGLE_AUTHORIZATION_URL", "/auth" }, { "TUNEVALE_GOOGLE_TOKEN_URL", "/token" },
            { "TUNEVALE_GOOGLE_REVOCATION_URL", "/revoke" }, { "TUNEVALE_GOOGLE_DRIVE_URL", "" } })
{
    server_.addHandler("/revoke", [this](const HttpRequest& r) {
        // The form body is parsed as a query by prefixing "?"; the answer is 200 whether or not
        // the token was known.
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
        // Paths not under the files path are declined with nullopt.
        if (!head.path.startsWith(filesPath + '/'))
            return std::nullopt;
        // For /drive/v3/files/song the id is "song".
        const QByteArray id = head.path.mid(filesPath.size() + 1);
        // The query is recorded as it was sent, without decoding.
        const QString query = QString::fromUtf8(head.target.mid(head.target.indexOf('?') + 1));
        // The id is percent-decoded for lookup but recorded as written; an unknown id still goes
        // through the authorization wrapper and then gets 404.
        const Route route
            = files.value(QUrl::fromPercentEncoding(id), [](const HttpRequest&) { return jsonResponse(404, "{}"); });
        return authorized(head, route, "get:" + QString::fromUtf8(id) + "?" + query);
    });
}

// Google's words for the same refusals.
HttpResponse FakeGoogleServer::refused(Refusal why, const QByteArray& parameter) const
{
    // Unknown, used and foreign codes share invalid_grant with the same description, so they
    // cannot be told apart by their answer.
    switch (why) {
    case Refusal::BadParameter:
        return oauthError("invalid_request", "Missing required parameter: " + parameter);
    case Refusal::UnsupportedGrant:
        return oauthError("unsupported_grant_type", "Invalid grant_type");
    case Refusal::UnknownCode:
    case Refusal::UsedCode:
    case Refusal::OtherClient:
        return oauthError("invalid_grant", "Bad Request");
    case Refusal::OtherRedirect:
        return oauthError("redirect_uri_mismatch", "Bad Request");
    case Refusal::WrongVerifier:
        return oauthError("invalid_grant", "Invalid code verifier.");
    case Refusal::UnknownRefreshToken:
        return oauthError("invalid_grant", "Token has been expired or revoked.");
    }
    Q_UNREACHABLE();
}
