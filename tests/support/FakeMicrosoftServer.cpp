#include "support/FakeMicrosoftServer.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>

namespace {
const char* const authoritySetting = "TUNEVALE_MICROSOFT_AUTHORITY_URL";
const char* const graphSetting = "TUNEVALE_GRAPH_URL";
const QByteArray tokenPath = "/consumers/oauth2/v2.0/token";

QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
} // namespace

FakeMicrosoftServer::FakeMicrosoftServer()
{
    server_.addHandler(tokenPath, [this](const HttpRequest& r) { return token(r); });
    // Every other path is looked up when its request arrives, so tests may script it late.
    server_.setGuard([this](const HttpRequest& head) -> std::optional<HttpResponse> {
        if (head.path == tokenPath)
            return std::nullopt;
        Route route;
        {
            QMutexLocker lock(&mutex_);
            calls_ << head.method + ' ' + head.target + ' ' + head.header("Authorization").value_or("-");
            route = routes_.value(head.path);
        }
        return route ? route(head) : HttpResponse::empty(404);
    });
    server_.start(QHostAddress::LocalHost, 0);
    qputenv(authoritySetting, (base() + "/consumers").toUtf8());
    qputenv(graphSetting, base().toUtf8());
}

FakeMicrosoftServer::~FakeMicrosoftServer()
{
    server_.stop();
    qunsetenv(authoritySetting);
    qunsetenv(graphSetting);
}

QString FakeMicrosoftServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.port());
}

void FakeMicrosoftServer::setRoute(const QByteArray& path, Route route)
{
    QMutexLocker lock(&mutex_);
    routes_.insert(path, std::move(route));
}

QStringList FakeMicrosoftServer::calls() const
{
    QMutexLocker lock(&mutex_);
    return calls_;
}

HttpResponse FakeMicrosoftServer::token(const HttpRequest& request)
{
    const QUrlQuery form(QString::fromUtf8(request.body));
    const auto value = [&form](const char* name) {
        return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toUtf8();
    };
    const QByteArray grant = value("grant_type");
    Route refreshRoute;
    {
        QMutexLocker lock(&mutex_);
        calls_ << "token:" + grant;
        refreshRoute = refresh;
    }
    if (grant == "refresh_token")
        return refreshRoute(request);
    const QByteArray challenge
        = base64Url(QCryptographicHash::hash(value("code_verifier"), QCryptographicHash::Sha256));
    if (grant != "authorization_code" || value("code") != expectedCode || challenge != codeChallenge)
        return jsonResponse(400, R"({"error":"invalid_grant","error_description":"The code has expired."})");
    const QByteArray idToken = base64Url(R"({"alg":"none"})") + '.'
        + base64Url(R"({"oid":")" + accountId + R"(","preferred_username":")" + username + R"("})") + '.';
    return jsonResponse(200,
        R"({"token_type":"Bearer","access_token":")" + accessToken + R"(","refresh_token":")" + refreshToken
            + R"(","id_token":")" + idToken + R"(","expires_in":3600})");
}
