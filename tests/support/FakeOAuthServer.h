#pragma once

#include "platform/net/HttpServer.h"
#include "support/JsonResponse.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// A service's sign-in page, token endpoint and API on 127.0.0.1, scripted per test; each
// service's fake adds its routes and points the app's endpoint settings at itself for its life.
// The page answers a browser with a redirect to its redirect_uri carrying a fresh code and the
// state; the token endpoint grants a code once, to the client_id and redirect_uri of its page and
// to the verifier of its S256 challenge, and refuses everything else as the services document it.
// Calls with another token than the current one are answered 401.
class FakeOAuthServer {
public:
    using Route = std::function<HttpResponse(const HttpRequest&)>;

    virtual ~FakeOAuthServer();

    [[nodiscard]] QString base() const;
    [[nodiscard]] quint16 port() const { return server_.port(); }
    [[nodiscard]] QUrl authorizationUrl() const { return QUrl(base() + authorizePath_); }
    [[nodiscard]] QUrl tokenUrl() const { return QUrl(base() + tokenPath_); }
    void stop() { server_.stop(); }
    // The settings it points at itself while it runs: each environment variable and its value.
    [[nodiscard]] QList<std::pair<QByteArray, QString>> environment() const;

    // What the token endpoint grants. Guarded: set before the calls start.
    QByteArray currentToken = "token-1";
    QByteArray refreshToken = "refresh-1";
    int expiresIn = 14400;
    // The "scope" of token answers; when empty, the scope the page was asked for (none when it
    // named none).
    QByteArray grantedScope;

    // How the page answers from now on: none when the user consents (a fresh code), else the
    // parameters that go back instead of a code, such as "error=access_denied".
    void setPageAnswer(std::optional<QByteArray> parameters);

    // What arrived, in order: "token:<grant type>" and each service's own calls.
    [[nodiscard]] QStringList calls() const;
    // What the page and the token endpoint refused, and why, such as "token: redirect_uri differs".
    [[nodiscard]] QStringList refusals() const;
    // The token the next refresh hands out.
    void setNextToken(const QByteArray& token);
    // The user takes the app's access back, as on the service's account page: the current token is
    // answered 401 and every refresh token handed out is refused (invalid_grant) from now on; the
    // next sign-in is granted new ones.
    void revokeGrant();
    // Whether the request's Authorization names the current token as a bearer.
    [[nodiscard]] bool bearsCurrentToken(const HttpRequest& request) const;

protected:
    // Why the token endpoint refuses a request.
    enum class Refusal {
        BadParameter, // a required parameter missing or repeated
        UnsupportedGrant,
        UnknownCode,
        UsedCode,
        OtherClient,
        OtherRedirect,
        WrongVerifier,
        UnknownRefreshToken,
    };

    // Serves the page at `authorizePath` and the token endpoint at `tokenPath`. `settings` are
    // the environment variables that the fake sets, each to its base followed by a path.
    FakeOAuthServer(
        const QByteArray& authorizePath, const QByteArray& tokenPath, QList<std::pair<QByteArray, QString>> settings);
    // Adds the service's routes, then listens and sets the settings. The guard sees every request
    // but the page's and the token endpoint's.
    void start(HttpServer::Guard guard = {});

    void record(const QString& call);
    // Records the call, then answers 401 to a wrong token or else gives the route's answer.
    HttpResponse authorized(const HttpRequest& request, const Route& route, const QString& call);

    // The service's answer to a refused token request; `parameter` names the one at fault.
    [[nodiscard]] virtual HttpResponse refused(Refusal why, const QByteArray& parameter) const;
    // The service's answer to a code exchange it grants. Called with the server's lock held.
    [[nodiscard]] virtual HttpResponse codeGranted() const;
    // The service's answer to a refresh with a good form.
    virtual HttpResponse refreshed(const HttpRequest& request);
    // Makes the token of the next refresh the current one, and answers it.
    QByteArray rotateToken();
    // The refresh token of the current grant.
    [[nodiscard]] QByteArray grantRefreshToken() const;

    HttpServer server_;

private:
    struct IssuedCode {
        QByteArray clientId;
        QByteArray redirectUri;
        QByteArray challenge;
        QByteArray scope;
        bool used = false;
    };

    HttpResponse answerPage(const HttpRequest& request);
    HttpResponse answerToken(const HttpRequest& request);
    HttpResponse exchangeCode(const QHash<QByteArray, QByteArray>& form);
    HttpResponse refuse(Refusal why, const QByteArray& parameter, const QString& reason);
    [[nodiscard]] QByteArray scopeMember() const;

    QByteArray authorizePath_;
    QByteArray tokenPath_;
    QList<std::pair<QByteArray, QString>> settings_;
    mutable QMutex mutex_;
    QStringList calls_;
    QStringList refusals_;
    QByteArray nextToken_ = "token-2";
    int revocations_ = 0;
    std::optional<QByteArray> pageAnswer_;
    QHash<QByteArray, IssuedCode> codes_;
    // The scope of the code last exchanged.
    QByteArray exchangedScope_;
};

// A token endpoint's error as RFC 6749 §5.2 words it: status 400, "error" and "error_description".
[[nodiscard]] HttpResponse oauthError(const QByteArray& error, const QString& description);

// One answer to a browser's GET: its status (0 when none came), where it redirects and its body.
struct BrowserAnswer {
    int status = 0;
    QUrl location;
    QByteArray body;
};

// One GET as a browser makes it, a redirect not followed. Waits for the answer.
[[nodiscard]] BrowserAnswer browserGet(const QUrl& url);

// What a browser saw of a sign-in.
struct SignInVisit {
    // Where the service's page sent the browser: the loopback listener's address with the code or
    // the error, and the state. Empty when the page sent it nowhere.
    QUrl redirect;
    // Whether the listener answered, and its page.
    bool answered = false;
    QByteArray page;
};

// The browser of a sign-in: opens the service's page at `page`, follows its redirect to the
// loopback listener and waits for the listener's answer.
[[nodiscard]] SignInVisit visitSignInPage(const QUrl& page);
// The browser arriving at the redirect_uri of `page` with a query of another making, as the page
// of another sign-in or a forged answer would send it.
[[nodiscard]] SignInVisit visitRedirect(const QUrl& page, const QString& query);
