#include "support/FakeOAuthServer.h"

#include "platform/net/HttpQuery.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

bool answerSignInPage(const QUrl& page, const QString& query)
{
    QUrl redirect(QUrlQuery(page).queryItemValue("redirect_uri", QUrl::FullyDecoded));
    redirect.setQuery(query);
    QNetworkAccessManager browser;
    QNetworkReply* reply = browser.get(QNetworkRequest(redirect));
    const bool answered = QTest::qWaitFor([&] { return reply->isFinished(); });
    delete reply;
    return answered;
}

namespace {
std::optional<QString> queryValue(const QList<HttpQueryItem>& query, QByteArrayView name)
{
    std::optional<QByteArray> raw = firstQueryValue(query, name);
    if (!raw)
        return std::nullopt;
    return QUrl::fromPercentEncoding(raw->replace('+', ' '));
}
} // namespace

QString formValue(const QList<HttpQueryItem>& query, QByteArrayView name)
{
    return queryValue(query, name).value_or(QStringLiteral("<none>"));
}

FakeOAuthServer::FakeOAuthServer(
    const QByteArray& authorizePath, const QByteArray& tokenPath, QList<std::pair<QByteArray, QString>> settings)
    : settings_(std::move(settings))
{
    server_.addHandler(authorizePath, [this](const HttpRequest& r) { return answerAuthorize(r); });
    server_.addHandler(tokenPath, [this](const HttpRequest& r) { return answerToken(r); });
}

FakeOAuthServer::~FakeOAuthServer()
{
    server_.stop();
    for (const auto& setting : settings_)
        qunsetenv(setting.first.constData());
}

void FakeOAuthServer::start(HttpServer::Guard guard)
{
    server_.setGuard(std::move(guard));
    server_.start(QHostAddress::LocalHost, 0);
    for (const auto& [name, path] : settings_)
        qputenv(name.constData(), (base() + path).toUtf8());
}

QString FakeOAuthServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.port());
}

QStringList FakeOAuthServer::calls() const
{
    QMutexLocker lock(&mutex_);
    return calls_;
}

QStringList FakeOAuthServer::refusals() const
{
    QMutexLocker lock(&mutex_);
    return refusals_;
}

void FakeOAuthServer::setNextToken(const QByteArray& token)
{
    QMutexLocker lock(&mutex_);
    nextToken_ = token;
}

void FakeOAuthServer::record(const QString& call)
{
    QMutexLocker lock(&mutex_);
    calls_ << call;
}

QByteArray FakeOAuthServer::formField(const HttpRequest& request, const char* name)
{
    return QUrlQuery(QString::fromUtf8(request.body))
        .queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded)
        .toUtf8();
}

bool FakeOAuthServer::codeMatches(const HttpRequest& request) const
{
    const QByteArray challenge
        = QCryptographicHash::hash(formField(request, "code_verifier"), QCryptographicHash::Sha256)
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QMutexLocker lock(&mutex_);
    return formField(request, "code") == expectedCode && challenge == codeChallenge;
}

HttpResponse FakeOAuthServer::answerAuthorize(const HttpRequest& request)
{
    const QString scope = queryValue(request.query, "scope").value_or(QString());
    record("authorize:" + scope);
    QUrl redirect(queryValue(request.query, "redirect_uri").value_or(QString()), QUrl::StrictMode);
    if (!redirect.isValid() || redirect.scheme() != QStringLiteral("http"))
        return HttpResponse::text(400, "invalid redirect_uri");
    QUrlQuery answer(redirect);
    QMutexLocker lock(&mutex_);
    codeChallenge = queryValue(request.query, "code_challenge").value_or(QString()).toUtf8();
    pageScope_ = scope.toUtf8();
    answer.addQueryItem(QStringLiteral("code"), QString::fromUtf8(expectedCode));
    if (const std::optional<QString> state = queryValue(request.query, "state"))
        answer.addQueryItem(QStringLiteral("state"), *state);
    redirect.setQuery(answer);
    HttpResponse found = HttpResponse::empty(302);
    found.headers.append(HttpHeader { "Location", redirect.toEncoded() });
    return found;
}

HttpResponse FakeOAuthServer::answerToken(const HttpRequest& request)
{
    const QByteArray grant = formField(request, "grant_type");
    record("token:" + grant);
    return token(request, grant);
}

HttpResponse FakeOAuthServer::token(const HttpRequest& request, const QByteArray& grant)
{
    const bool matches = codeMatches(request);
    QMutexLocker lock(&mutex_);
    const QByteArray granted = grantedScope.isEmpty() ? pageScope_ : grantedScope;
    const QByteArray scope = granted.isEmpty() ? QByteArray() : R"(,"scope":")" + granted + '"';
    const bool hasClient = !formField(request, "client_id").isEmpty();
    if (grant == "authorization_code") {
        if (!matches || !hasClient) {
            refusals_ << "code " + formField(request, "code") + " verifier " + formField(request, "code_verifier");
            return jsonResponse(
                400, R"({"error":"invalid_grant","error_description":"code doesn't exist or has expired"})");
        }
        return jsonResponse(200,
            R"({"access_token":")" + currentToken + R"(","refresh_token":")" + refreshToken
                + R"(","token_type":"bearer","expires_in":)" + QByteArray::number(expiresIn) + scope + "}");
    }
    if (grant == "refresh_token" && formField(request, "refresh_token") == refreshToken && hasClient) {
        currentToken = nextToken_;
        return jsonResponse(200,
            R"({"access_token":")" + currentToken + R"(","token_type":"bearer","expires_in":)"
                + QByteArray::number(expiresIn) + scope + "}");
    }
    refusals_ << "grant " + grant;
    return jsonResponse(400, R"({"error":"invalid_grant"})");
}

HttpResponse FakeOAuthServer::authorized(const HttpRequest& request, const Route& route, const QString& call)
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
