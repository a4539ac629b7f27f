#include "support/FakeDropboxServer.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>

namespace {
const char* const settings[] = { "TUNEVALE_DROPBOX_AUTHORIZATION_URL", "TUNEVALE_DROPBOX_TOKEN_URL",
    "TUNEVALE_DROPBOX_API_URL", "TUNEVALE_DROPBOX_CONTENT_URL" };
}

FakeDropboxServer::FakeDropboxServer()
{
    server_.addHandler("/oauth2/token", [this](const HttpRequest& r) { return token(r); });
    server_.addHandler(
        "/2/files/list_folder", [this](const HttpRequest& r) { return authorized(r, listFolder, "list:" + r.body); });
    server_.addHandler("/2/files/download", [this](const HttpRequest& r) {
        return authorized(r, download, "download:" + r.header("Dropbox-API-Arg").value_or("<none>"));
    });
    server_.start(QHostAddress::LocalHost, 0);
    qputenv(settings[0], (base() + "/oauth2/authorize").toUtf8());
    qputenv(settings[1], (base() + "/oauth2/token").toUtf8());
    qputenv(settings[2], (base() + "/2").toUtf8());
    qputenv(settings[3], (base() + "/2").toUtf8());
}

FakeDropboxServer::~FakeDropboxServer()
{
    server_.stop();
    for (const char* name : settings)
        qunsetenv(name);
}

QString FakeDropboxServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.port());
}

QStringList FakeDropboxServer::calls() const
{
    QMutexLocker lock(&mutex_);
    return calls_;
}

QStringList FakeDropboxServer::refusals() const
{
    QMutexLocker lock(&mutex_);
    return refusals_;
}

void FakeDropboxServer::setNextToken(const QByteArray& token)
{
    QMutexLocker lock(&mutex_);
    nextToken_ = token;
}

HttpResponse FakeDropboxServer::token(const HttpRequest& request)
{
    QMutexLocker lock(&mutex_);
    const QUrlQuery form(QString::fromUtf8(request.body));
    const auto value = [&form](const char* name) {
        return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toUtf8();
    };
    const QByteArray grant = value("grant_type");
    calls_ << "token:" + grant;
    if (grant == "authorization_code") {
        const QByteArray challenge = QCryptographicHash::hash(value("code_verifier"), QCryptographicHash::Sha256)
                                         .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        if (value("code") != expectedCode || challenge != codeChallenge || value("client_id").isEmpty()) {
            refusals_ << "code " + value("code") + " verifier " + value("code_verifier");
            return jsonResponse(
                400, R"({"error":"invalid_grant","error_description":"code doesn't exist or has expired"})");
        }
        return jsonResponse(200,
            R"({"access_token":")" + currentToken + R"(","refresh_token":")" + refreshToken
                + R"(","token_type":"bearer","expires_in":)" + QByteArray::number(expiresIn) + "}");
    }
    if (grant == "refresh_token" && value("refresh_token") == refreshToken && !value("client_id").isEmpty()) {
        currentToken = nextToken_;
        return jsonResponse(200,
            R"({"access_token":")" + currentToken + R"(","token_type":"bearer","expires_in":)"
                + QByteArray::number(expiresIn) + "}");
    }
    refusals_ << "grant " + grant;
    return jsonResponse(400, R"({"error":"invalid_grant"})");
}

HttpResponse FakeDropboxServer::authorized(const HttpRequest& request, const Route& route, const QString& call)
{
    {
        QMutexLocker lock(&mutex_);
        calls_ << call;
        if (request.header("Authorization") != "Bearer " + currentToken)
            return jsonResponse(
                401, R"({"error_summary":"expired_access_token/","error":{".tag":"expired_access_token"}})");
    }
    return route(request);
}
