/*
 * Imitates the Microsoft identity platform under /consumers, plus Graph, for OneDrive sign-ins.
 * Token refusals come back as identity-platform error bodies with fresh trace and correlation ids.
 * A successful code grant returns an unsigned id token naming `accountId` and `username`. The
 * refresh route and every non-OAuth path are scripted Routes held under `routesMutex_`. They are
 * read when each request arrives, so a test may replace them while the server is running.
 */
#include "support/FakeMicrosoftServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QUuid>

namespace {
QByteArray base64Url(const QByteArray& bytes)
{
    // The URL-safe alphabet without padding, as JWT segments are written; {"alg":"none"} becomes
    // eyJhbGciOiJub25lIn0.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The identity platform's error: the OAuth fields, its AADSTS code in a list and at the head of
// the description, and the request's trace, correlation and time, also repeated in the text.
HttpResponse identityError(const QString& error, int code, const QString& text)
{
    // Two fresh UUIDs per error, so no two refusals share a trace or correlation id.
    const QString trace = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString correlation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The time is formatted once and used in both the description and the timestamp field.
    const QString timestamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'"));
    // For code 70000 and text T, the description starts "AADSTS70000: T", followed by
    // CRLF-separated trace, correlation and timestamp lines.
    const QJsonObject body {
        { "error", error },
        { "error_description",
            QStringLiteral("AADSTS%1: %2\r\nTrace ID: %3\r\nCorrelation ID: %4\r\nTimestamp: %5")
                .arg(code)
                .arg(text, trace, correlation, timestamp) },
        { "error_codes", QJsonArray { code } },
        { "timestamp", timestamp },
        { "trace_id", trace },
        { "correlation_id", correlation },
        { "error_uri", QStringLiteral("https://login.microsoftonline.com/error?code=%1").arg(code) },
    };
    // Every refusal is a 400, whatever its error.
    return jsonResponse(400, QJsonDocument(body).toJson(QJsonDocument::Compact));
}
} // namespace

FakeMicrosoftServer::FakeMicrosoftServer()
    : FakeOAuthServer("/consumers/oauth2/v2.0/authorize", "/consumers/oauth2/v2.0/token",
        { { "TUNEVALE_MICROSOFT_AUTHORITY_URL", QStringLiteral("/consumers") }, { "TUNEVALE_GRAPH_URL", QString() } })
    , refresh_([this](const HttpRequest& request) {
        // Only a refresh token it handed out, from the code grant or an earlier refresh.
        const QUrlQuery form(QString::fromUtf8(request.body));
        // Checked in order, so a body lacking both parameters is refused for refresh_token.
        for (const char* required : { "refresh_token", "client_id" }) {
            // An empty value counts as missing.
            if (form.queryItemValue(required).isEmpty())
                return refused(Refusal::BadParameter, required);
        }
        const QByteArray presented = form.queryItemValue("refresh_token", QUrl::FullyDecoded).toUtf8();
        // Each refresh hands out the grant's rotated refresh token.
        const QByteArray rotated = grantRefreshToken() + "-rotated";
        // With the grant token "r1", both "r1" and "r1-rotated" are accepted, and each answer
        // hands back "r1-rotated" again.
        if (presented != grantRefreshToken() && presented != rotated)
            return refused(Refusal::UnknownRefreshToken, "refresh_token");
        return jsonResponse(200,
            R"({"access_token":")" + rotateToken() + R"(","refresh_token":")" + rotated + R"(","expires_in":3600})");
    })
{
    // Every other path is looked up when its request arrives, so tests may script it late.
    start([this](const HttpRequest& head) -> std::optional<HttpResponse> {
        // Every request is recorded before its route is looked up, including unrouted ones, as
        // method, full target and Authorization value, with "-" when that header is absent.
        record(head.method + ' ' + head.target + ' ' + head.header("Authorization").value_or("-"));
        Route route;
        {
            // The route is copied under the lock and called after the lock is released, so a route
            // may call setRoute without deadlocking.
            QMutexLocker lock(&routesMutex_);
            route = routes_.value(head.path);
        }
        // A path with no route, or with an empty one, gets an empty 404.
        return route ? route(head) : HttpResponse::empty(404);
    });
}

void FakeMicrosoftServer::setRefresh(Route refresh)
{
    QMutexLocker lock(&routesMutex_);
    refresh_ = std::move(refresh);
}

void FakeMicrosoftServer::setRoute(const QByteArray& path, Route route)
{
    QMutexLocker lock(&routesMutex_);
    // A second route for the same path replaces the first.
    routes_.insert(path, std::move(route));
}

HttpResponse FakeMicrosoftServer::refused(Refusal why, const QByteArray& parameter) const
{
    // Code 70000 is shared by unknown codes, foreign clients, other redirects and unknown refresh
    // tokens, which are told apart only by their text.
    switch (why) {
    case Refusal::BadParameter:
        return identityError(
            "invalid_request", 900144, "The request body must contain the following parameter: '" + parameter + "'.");
    case Refusal::UnsupportedGrant:
        return identityError("unsupported_grant_type", 70003, "The app requested an unsupported grant type.");
    case Refusal::UnknownCode:
        return identityError("invalid_grant", 70000, "The provided value for the 'code' parameter is not valid.");
    case Refusal::UsedCode:
        return identityError("invalid_grant", 54005,
            "OAuth2 Authorization code was already redeemed, please retry with a new valid code or use an existing "
            "refresh token.");
    case Refusal::OtherClient:
        return identityError("invalid_grant", 70000,
            "The provided value for the 'code' parameter is not valid. The code was issued to another application.");
    case Refusal::OtherRedirect:
        return identityError("invalid_grant", 70000,
            "The provided value for the 'redirect_uri' is not valid. The value must exactly match the redirect URI "
            "used to obtain the authorization code.");
    case Refusal::WrongVerifier:
        return identityError("invalid_grant", 50148,
            "The code_verifier does not match the code_challenge supplied in the authorization request for PKCE.");
    case Refusal::UnknownRefreshToken:
        return identityError(
            "invalid_grant", 70000, "The provided value for the 'refresh_token' parameter is not valid.");
    }
    Q_UNREACHABLE();
}

HttpResponse FakeMicrosoftServer::codeGranted() const
{
    // The header names alg none and the signature segment is empty, so the token ends with a dot
    // after its payload.
    const QByteArray idToken = base64Url(R"({"alg":"none"})") + '.'
        + base64Url(R"({"oid":")" + accountId + R"(","preferred_username":")" + username + R"("})") + '.';
    // The access token is `currentToken` as it is at this moment, and the lifetime is always 3600.
    return jsonResponse(200,
        R"({"token_type":"Bearer","access_token":")" + currentToken + R"(","refresh_token":")" + refreshToken
            + R"(","id_token":")" + idToken + R"(","expires_in":3600})");
}

HttpResponse FakeMicrosoftServer::refreshed(const HttpRequest& request)
{
    Route refresh;
    {
        QMutexLocker lock(&routesMutex_);
        // Copied under the lock and called outside it, as the path fallback does.
        refresh = refresh_;
    }
    return refresh(request);
}
