/*
 * Fakes a service's OAuth sign-in page and token endpoint over a local HttpServer, and drives them
 * the way a browser would. A test visits the page, which checks the client, the loopback
 * redirect_uri and the S256 challenge, stores an IssuedCode and redirects with it; the app's
 * exchange at the token endpoint then spends that code and gets the current tokens. One mutex
 * guards the calls, refusals, codes and token fields that the server's handlers and the test
 * thread share. The server is stopped before the fake's members go, and the environment settings
 * point at it only between start and destruction.
 */
#include "support/FakeOAuthServer.h"

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpQuery.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {
// The parameters of a query or form body, decoded. One sent without a value counts as absent
// (RFC 6749 §3.1); `repeated` names one that came more than once.
struct Form {
    QHash<QByteArray, QByteArray> values;
    QByteArray repeated;
};

// Empty values are skipped before the duplicate check, so "a=&a=x" is not counted as repeated. A
// value that fails to decode becomes empty and is also treated as absent.
Form formOf(const QList<HttpQueryItem>& items)
{
    Form form;
    for (const HttpQueryItem& item : items) {
        const QByteArray value = formDecoded(item.value).value_or(QString()).toUtf8();
        if (value.isEmpty())
            continue;
        if (form.values.contains(item.name))
            form.repeated = item.name;
        form.values.insert(item.name, value);
    }
    return form;
}

// The PKCE S256 transform: SHA-256 of the verifier, base64url-encoded without '=' padding,
// compared with the stored code_challenge.
QByteArray s256(const QByteArray& verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

HttpResponse redirectTo(const QByteArray& location)
{
    HttpResponse response = HttpResponse::empty(302);
    response.headers.append(HttpHeader { "Location", location });
    return response;
}

// A page the browser stays on: the service shows its error instead of sending the user back to an
// address it cannot trust (RFC 6749 §4.1.2.1).
HttpResponse errorPage(const QByteArray& text)
{
    HttpResponse response = HttpResponse::html("<html><body><p>" + text + "</p></body></html>");
    response.status = 400;
    return response;
}

// `answered` only says that some HTTP status came back before the wait ended; a timeout leaves it
// false.
SignInVisit arriveAt(const QUrl& redirect)
{
    const BrowserAnswer listener = browserGet(redirect);
    return { redirect, listener.status != 0, listener.body };
}
} // namespace

// The JSON is compact and carries exactly the two members "error" and "error_description".
HttpResponse oauthError(const QByteArray& error, const QString& description)
{
    return jsonResponse(400,
        QJsonDocument(QJsonObject { { "error", QString::fromUtf8(error) }, { "error_description", description } })
            .toJson(QJsonDocument::Compact));
}

BrowserAnswer browserGet(const QUrl& url)
{
    QNetworkAccessManager browser;
    QNetworkRequest request(url);
    // Redirects are not followed, so the caller sees the page's 302 and its Location, just as the
    // app's loopback listener would be reached by a real browser.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Declared after the manager, so the reply is deleted before the manager that created it.
    const std::unique_ptr<QNetworkReply> reply(browser.get(request));
    BrowserAnswer answer;
    // If the reply never finishes within qWaitFor's timeout, the answer keeps status 0, which
    // callers read as "no answer".
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }))
        return answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Resolved against the request URL so that a relative Location becomes an absolute address.
    answer.location = url.resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
    answer.body = reply->readAll();
    return answer;
}

SignInVisit visitSignInPage(const QUrl& page)
{
    const BrowserAnswer answer = browserGet(page);
    // Any non-3xx answer, such as the 400 error page, means the browser stays on the page and goes
    // nowhere, so the visit is left empty.
    if (answer.status / 100 != 3)
        return {};
    return arriveAt(answer.location);
}

SignInVisit visitRedirect(const QUrl& page, const QString& query)
{
    // The redirect_uri is taken from the page URL's own query, so the forged answer lands on the
    // same listener the app opened.
    QUrl redirect(QUrlQuery(page).queryItemValue("redirect_uri", QUrl::FullyDecoded));
    redirect.setQuery(query);
    return arriveAt(redirect);
}

FakeOAuthServer::FakeOAuthServer(
    const QByteArray& authorizePath, const QByteArray& tokenPath, QList<std::pair<QByteArray, QString>> settings)
    : authorizePath_(authorizePath)
    , tokenPath_(tokenPath)
    , settings_(std::move(settings))
{
    // The handlers capture `this`, which is why the destructor stops the server before anything
    // else is torn down.
    server_.addHandler(authorizePath_, [this](const HttpRequest& r) { return answerPage(r); });
    server_.addHandler(tokenPath_, [this](const HttpRequest& r) { return answerToken(r); });
}

FakeOAuthServer::~FakeOAuthServer()
{
    server_.stop();
    // Only the variable names are needed here; unsetting them stops later code from reaching a
    // port that is no longer served.
    for (const auto& setting : settings_)
        qunsetenv(setting.first.constData());
}

void FakeOAuthServer::start(HttpServer::Guard guard)
{
    if (guard) {
        // The page and token endpoint bypass the guard, so a guard written for the service's API
        // routes cannot block sign-in.
        server_.setGuard([this, guard](const HttpRequest& head) -> std::optional<HttpResponse> {
            if (head.path == authorizePath_ || head.path == tokenPath_)
                return std::nullopt;
            return guard(head);
        });
    }
    // Port 0 asks for any free port. The environment is set only afterwards, because base() needs
    // the port that was actually bound.
    server_.start(QHostAddress::LocalHost, 0);
    for (const auto& [name, value] : environment())
        qputenv(name.constData(), value.toUtf8());
}

QList<std::pair<QByteArray, QString>> FakeOAuthServer::environment() const
{
    QList<std::pair<QByteArray, QString>> values;
    for (const auto& [name, path] : settings_)
        values.append({ name, base() + path });
    return values;
}

QString FakeOAuthServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.port());
}

void FakeOAuthServer::setPageAnswer(std::optional<QByteArray> parameters)
{
    QMutexLocker lock(&mutex_);
    pageAnswer_ = std::move(parameters);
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

HttpResponse FakeOAuthServer::answerPage(const HttpRequest& request)
{
    const Form form = formOf(request.query);
    const QByteArray redirectUri = form.values.value("redirect_uri");
    QMutexLocker lock(&mutex_);
    // These faults get a page that stays in the browser rather than a redirect, because the
    // redirect address cannot be trusted. The checks below, by contrast, still report through the
    // redirect.
    if (!form.repeated.isEmpty() || form.values.value("client_id").isEmpty()
        || !redirectUri.startsWith("http://127.0.0.1:")) {
        refusals_ << "page: no client_id, a redirect_uri that is no loopback address, or a repeated parameter";
        return errorPage("The request is not valid: its client or its redirect address is unknown.");
    }
    QByteArray answer;
    if (form.values.value("response_type") != "code") {
        refusals_ << "page: response_type";
        answer = "error=unsupported_response_type";
    } else if (form.values.value("code_challenge").isEmpty() || form.values.value("code_challenge_method") != "S256") {
        refusals_ << "page: no S256 challenge";
        answer = "error=invalid_request&error_description="
            + QUrl::toPercentEncoding("An S256 code_challenge is required.");
    } else if (pageAnswer_) {
        answer = *pageAnswer_;
    } else {
        // Codes are numbered by the count issued so far, so the first is "code-1". A code is never
        // removed, so numbers stay unique.
        const QByteArray code = "code-" + QByteArray::number(codes_.size() + 1);
        codes_.insert(code,
            { form.values.value("client_id"), redirectUri, form.values.value("code_challenge"),
                form.values.value("scope") });
        answer = "code=" + code;
    }
    // The state goes back percent-encoded on every outcome, including errors, so the app can match
    // it either way.
    if (form.values.contains("state"))
        answer += "&state=" + QUrl::toPercentEncoding(QString::fromUtf8(form.values.value("state")));
    return redirectTo(redirectUri + '?' + answer);
}

HttpResponse FakeOAuthServer::answerToken(const HttpRequest& request)
{
    // The form body has the same syntax as a query, so it is parsed as one behind a leading '?'.
    const Form form = formOf(queryItems("?" + request.body));
    const QByteArray grant = form.values.value("grant_type");
    // Recorded before any check, so refused requests also appear in calls().
    record("token:" + grant);
    // A repeated parameter is refused before the grant type is looked at, naming the parameter
    // that was repeated.
    if (!form.repeated.isEmpty())
        return refuse(Refusal::BadParameter, form.repeated, "token: " + form.repeated + " repeated");
    if (grant.isEmpty())
        return refuse(Refusal::BadParameter, "grant_type", "token: no grant_type");
    if (grant == "authorization_code")
        return exchangeCode(form.values);
    if (grant == "refresh_token")
        return refreshed(request);
    return refuse(Refusal::UnsupportedGrant, "grant_type", "token: grant_type " + grant);
}

HttpResponse FakeOAuthServer::exchangeCode(const QHash<QByteArray, QByteArray>& form)
{
    // code_verifier is not required here; if it is missing, its empty value is hashed and compared
    // like any other.
    for (const QByteArray required : { "code", "redirect_uri", "client_id" }) {
        if (!form.contains(required))
            return refuse(Refusal::BadParameter, required, "token: no " + required);
    }
    // The lookup runs inside a lambda so the lock is released before refuse(), which takes the
    // same non-recursive mutex itself.
    const auto [why, reason] = [&]() -> std::pair<std::optional<Refusal>, QString> {
        QMutexLocker lock(&mutex_);
        const auto issued = codes_.find(form.value("code"));
        if (issued == codes_.end())
            return { Refusal::UnknownCode, "token: unknown code" };
        // Spent by the first exchange that names it, granted or not.
        if (std::exchange(issued->used, true))
            return { Refusal::UsedCode, "token: code used before" };
        if (form.value("client_id") != issued->clientId)
            return { Refusal::OtherClient, "token: client_id differs" };
        if (form.value("redirect_uri") != issued->redirectUri)
            return { Refusal::OtherRedirect, "token: redirect_uri differs" };
        if (s256(form.value("code_verifier")) != issued->challenge)
            return { Refusal::WrongVerifier, "token: code_verifier does not match" };
        exchangedScope_ = issued->scope;
        return { std::nullopt, {} };
    }();
    if (why)
        return refuse(*why, {}, reason);
    // The lock is taken again because codeGranted and scopeMember read the token fields and
    // exchangedScope_ without locking.
    QMutexLocker lock(&mutex_);
    return codeGranted();
}

HttpResponse FakeOAuthServer::refuse(Refusal why, const QByteArray& parameter, const QString& reason)
{
    {
        // The lock is scoped to the bookkeeping, so the virtual refused() runs without it.
        QMutexLocker lock(&mutex_);
        refusals_ << reason;
    }
    return refused(why, parameter);
}

// RFC 6749 §5.2 with Dropbox's descriptions.
HttpResponse FakeOAuthServer::refused(Refusal why, const QByteArray& parameter) const
{
    switch (why) {
    case Refusal::BadParameter:
        return oauthError("invalid_request", "missing or repeated parameter \"" + parameter + "\"");
    case Refusal::UnsupportedGrant:
        return oauthError("unsupported_grant_type", "unsupported grant_type");
    case Refusal::UnknownCode:
    case Refusal::UsedCode:
        return oauthError("invalid_grant", "code doesn't exist or has expired");
    case Refusal::OtherClient:
        return oauthError("invalid_grant", "code was issued to another app");
    case Refusal::OtherRedirect:
        return oauthError("invalid_grant", "redirect_uri mismatch");
    case Refusal::WrongVerifier:
        return oauthError("invalid_grant", "invalid code verifier");
    case Refusal::UnknownRefreshToken:
        return oauthError("invalid_grant", "refresh token is invalid or revoked");
    }
    Q_UNREACHABLE();
}

QByteArray FakeOAuthServer::scopeMember() const
{
    // grantedScope wins when set. Otherwise, a code asked for "files.read" yields
    // `,"scope":"files.read"`, and an empty scope adds no member at all.
    const QByteArray scope = grantedScope.isEmpty() ? exchangedScope_ : grantedScope;
    return scope.isEmpty() ? QByteArray() : R"(,"scope":")" + scope + '"';
}

HttpResponse FakeOAuthServer::codeGranted() const
{
    return jsonResponse(200,
        R"({"access_token":")" + currentToken + R"(","refresh_token":")" + refreshToken
            + R"(","token_type":"bearer","expires_in":)" + QByteArray::number(expiresIn) + scopeMember() + "}");
}

HttpResponse FakeOAuthServer::refreshed(const HttpRequest& request)
{
    const Form form = formOf(queryItems("?" + request.body));
    for (const QByteArray required : { "refresh_token", "client_id" }) {
        if (!form.values.contains(required))
            return refuse(Refusal::BadParameter, required, "token: no " + required);
    }
    // Only the refresh token of the current grant passes, so every refresh token handed out before
    // revokeGrant() is refused afterwards.
    if (form.values.value("refresh_token") != grantRefreshToken())
        return refuse(Refusal::UnknownRefreshToken, "refresh_token", "token: unknown refresh_token");
    // The rotated token becomes current before the answer is built, so API calls bearing the old
    // token are answered 401 from then on.
    const QByteArray token = rotateToken();
    QMutexLocker lock(&mutex_);
    return jsonResponse(200,
        R"({"access_token":")" + token + R"(","token_type":"bearer","expires_in":)" + QByteArray::number(expiresIn)
            + scopeMember() + "}");
}

QByteArray FakeOAuthServer::rotateToken()
{
    QMutexLocker lock(&mutex_);
    // nextToken_ itself is not advanced, so each refresh after the first hands out the same token
    // until setNextToken is called again.
    currentToken = nextToken_;
    return currentToken;
}

void FakeOAuthServer::revokeGrant()
{
    QMutexLocker lock(&mutex_);
    // Starts from 2 to stay apart from the initial grant: the first revocation gives
    // "token-grant-2" and "refresh-grant-2".
    const QByteArray grant = "-grant-" + QByteArray::number(++revocations_ + 1);
    currentToken = "token" + grant;
    refreshToken = "refresh" + grant;
}

QByteArray FakeOAuthServer::grantRefreshToken() const
{
    QMutexLocker lock(&mutex_);
    return refreshToken;
}

bool FakeOAuthServer::bearsCurrentToken(const HttpRequest& request) const
{
    QMutexLocker lock(&mutex_);
    return request.header("Authorization") == "Bearer " + currentToken;
}

HttpResponse FakeOAuthServer::authorized(const HttpRequest& request, const Route& route, const QString& call)
{
    // Recorded even when the token is wrong, so a test can see the rejected attempt as well.
    record(call);
    if (!bearsCurrentToken(request))
        return jsonResponse(
            401, R"({"error_summary":"expired_access_token/","error":{".tag":"expired_access_token"}})");
    return route(request);
}
