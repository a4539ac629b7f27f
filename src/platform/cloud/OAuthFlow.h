#pragma once

#include "platform/cloud/LoopbackReplyHandler.h"

#include <QDateTime>
#include <QMultiMap>
#include <QOAuth2AuthorizationCodeFlow>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Qt Network Authorization's OAuth 2.0 authorization-code flow and the loopback listener (RFC 8252
// §7.3) its redirects come back to. What the flow does at each step is the session's
// (OAuthSession), told through the hooks. Main thread.
class OAuthFlow {
public:
    enum class Stage { RequestingAuthorization, RequestingAccessToken, RefreshingAccessToken, Other };

    struct Hooks {
        // Adds to the parameters of a request the flow is about to make.
        std::function<void(Stage stage, QMultiMap<QString, QVariant>& parameters)> modifyParameters;
        // Opens the sign-in page in the browser.
        std::function<void(const QUrl& url)> openBrowser;
        // Reads a token answer: its tokens, or none when it failed (the hook tells why).
        std::function<std::optional<QVariantMap>(QNetworkReply& reply)> readTokens;
        // New tokens were granted.
        std::function<void()> granted;
        // Takes each redirect that reaches the listener; gives the text of the page to answer with.
        std::function<QString(const QUrl& redirect)> redirect;
    };

    OAuthFlow(QNetworkAccessManager& network, Hooks hooks);

    void setEndpoints(const QString& clientId, const QUrl& authorizationUrl, const QUrl& tokenUrl);
    void setScope(const QString& scope) { flow_.setScope(scope); }
    // Listens on 127.0.0.1 at a free port; false when none is free. The listener's address stays
    // the redirect_uri after it closes, for the code exchange.
    bool listen() { return listener_.listen(); }
    void close() { listener_.close(); }
    // Opens the sign-in page carrying `state`.
    void grant(const QString& state);
    void requestAccessToken(const QString& code) { flow_.requestAccessToken(code); }
    void refreshAccessToken() { flow_.refreshAccessToken(); }
    // After a refresh that failed, the flow counts as granted again, ready for the next one.
    void resumeGranted() { flow_.setStatus(QAbstractOAuth::Status::Granted); }

    [[nodiscard]] QString token() const { return flow_.token(); }
    void setToken(const QString& token) { flow_.setToken(token); }
    [[nodiscard]] QString refreshToken() const { return flow_.refreshToken(); }
    void setRefreshToken(const QString& token) { flow_.setRefreshToken(token); }
    [[nodiscard]] QDateTime expirationAt() const { return flow_.expirationAt(); }
    [[nodiscard]] QVariantMap extraTokens() const { return flow_.extraTokens(); }

private:
    // The library's flow with the steps the session drives itself made reachable.
    class PkceAuthorizationCodeFlow : public QOAuth2AuthorizationCodeFlow {
    public:
        using QAbstractOAuth::setStatus;
        using QOAuth2AuthorizationCodeFlow::QOAuth2AuthorizationCodeFlow;
        using QOAuth2AuthorizationCodeFlow::requestAccessToken;
    };

    Hooks hooks_;
    // The flow goes first, while the listener it answers through is still there.
    LoopbackReplyHandler listener_;
    PkceAuthorizationCodeFlow flow_;
};
