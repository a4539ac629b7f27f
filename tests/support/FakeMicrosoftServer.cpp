#include "support/FakeMicrosoftServer.h"

namespace {
const QByteArray authorizePath = "/consumers/oauth2/v2.0/authorize";
const QByteArray tokenPath = "/consumers/oauth2/v2.0/token";

QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
} // namespace

FakeMicrosoftServer::FakeMicrosoftServer()
    : FakeOAuthServer(authorizePath, tokenPath,
        { { "TUNEVALE_MICROSOFT_AUTHORITY_URL", QStringLiteral("/consumers") }, { "TUNEVALE_GRAPH_URL", QString() } })
{
    // Every other path is looked up when its request arrives, so tests may script it late.
    start([this](const HttpRequest& head) -> std::optional<HttpResponse> {
        if (head.path == authorizePath || head.path == tokenPath)
            return std::nullopt;
        record(head.method + ' ' + head.target + ' ' + head.header("Authorization").value_or("-"));
        Route route;
        {
            QMutexLocker lock(&routesMutex_);
            route = routes_.value(head.path);
        }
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
    routes_.insert(path, std::move(route));
}

HttpResponse FakeMicrosoftServer::token(const HttpRequest& request, const QByteArray& grant)
{
    if (grant == "refresh_token") {
        Route refresh;
        {
            QMutexLocker lock(&routesMutex_);
            refresh = refresh_;
        }
        return refresh(request);
    }
    if (grant != "authorization_code" || !codeMatches(request))
        return jsonResponse(400, R"({"error":"invalid_grant","error_description":"The code has expired."})");
    const QByteArray idToken = base64Url(R"({"alg":"none"})") + '.'
        + base64Url(R"({"oid":")" + accountId + R"(","preferred_username":")" + username + R"("})") + '.';
    return jsonResponse(200,
        R"({"token_type":"Bearer","access_token":")" + currentToken + R"(","refresh_token":")" + refreshToken
            + R"(","id_token":")" + idToken + R"(","expires_in":3600})");
}
