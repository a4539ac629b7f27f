#pragma once

#include "platform/net/HttpServer.h"
#include "support/JsonResponse.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <utility>

// A service's sign-in page, token endpoint and API on 127.0.0.1, scripted per test; each service's
// fake adds its routes and points the app's endpoint settings at itself for its life. Calls with
// another token than the current one are answered 401. The sign-in page answers as a user who
// consents at once: it sends the browser to its redirect_uri with `expectedCode` and its state, and
// the code stands for the page's challenge and scope.
class FakeOAuthServer {
public:
    using Route = std::function<HttpResponse(const HttpRequest&)>;

    virtual ~FakeOAuthServer();

    [[nodiscard]] QString base() const;
    [[nodiscard]] quint16 port() const { return server_.port(); }
    void stop() { server_.stop(); }

    // What the token endpoint grants and expects. Guarded: set before the calls start. A visit of
    // the sign-in page sets the challenge to the page's own.
    QByteArray expectedCode = "the-code";
    QByteArray codeChallenge;
    QByteArray currentToken = "token-1";
    QByteArray refreshToken = "refresh-1";
    int expiresIn = 14400;
    // The "scope" of token answers; when empty, the scope of the last sign-in page, or none.
    QByteArray grantedScope;

    // What arrived, in order: "authorize:<scope>", "token:<grant type>" and each service's own
    // calls.
    [[nodiscard]] QStringList calls() const;
    // Token requests that broke the expectations above (a verifier that does not match, ...).
    [[nodiscard]] QStringList refusals() const;
    // The token the next refresh hands out.
    void setNextToken(const QByteArray& token);

protected:
    // Routes `authorizePath` to the sign-in page and `tokenPath` to the token endpoint. `settings`
    // are the environment variables that the fake sets, each to its base followed by a path.
    FakeOAuthServer(
        const QByteArray& authorizePath, const QByteArray& tokenPath, QList<std::pair<QByteArray, QString>> settings);
    // Adds the service's routes, then listens and sets the settings.
    void start(HttpServer::Guard guard = {});

    void record(const QString& call);
    // Records the call, then answers 401 to a wrong token or else gives the route's answer.
    HttpResponse authorized(const HttpRequest& request, const Route& route, const QString& call);

    // The token endpoint's answer to `grant`, recorded before: the code exchange and the refresh
    // as scripted above.
    virtual HttpResponse token(const HttpRequest& request, const QByteArray& grant);
    // A value of a token request's form.
    [[nodiscard]] static QByteArray formField(const HttpRequest& request, const char* name);
    // Whether a code exchange brings the expected code and the verifier of the expected (S256)
    // challenge.
    [[nodiscard]] bool codeMatches(const HttpRequest& request) const;

    HttpServer server_;

private:
    HttpResponse answerAuthorize(const HttpRequest& request);
    HttpResponse answerToken(const HttpRequest& request);

    QList<std::pair<QByteArray, QString>> settings_;
    mutable QMutex mutex_;
    QStringList calls_;
    QStringList refusals_;
    QByteArray nextToken_ = "token-2";
    QByteArray pageScope_;
};

// A query value as a server reads it: "+" is a space, then percent-escapes are decoded.
[[nodiscard]] QString formValue(const QList<HttpQueryItem>& query, QByteArrayView name);

// What the browser does with the sign-in page's answer: a GET of the page's redirect_uri with
// `query`. Waits for the listener's answer; false when none came.
[[nodiscard]] bool answerSignInPage(const QUrl& page, const QString& query);
