#pragma once

#include <QDateTime>
#include <QMultiMap>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Qt Network Authorization's OAuth 2.0 authorization-code flow and the loopback listener (RFC 8252
// §7.3) its redirects come back to, in the plug-in tunevale_oauth_flow: loaded when a sign-in is
// first set up rather than at every start. What the flow does at each step is the session's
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

    virtual ~OAuthFlow() = default;

    virtual void setEndpoints(const QString& clientId, const QUrl& authorizationUrl, const QUrl& tokenUrl) = 0;
    virtual void setScope(const QString& scope) = 0;
    // Listens on 127.0.0.1 at a free port; false when none is free. The listener's address stays
    // the redirect_uri after it closes, for the code exchange.
    virtual bool listen() = 0;
    virtual void close() = 0;
    // Opens the sign-in page carrying `state`.
    virtual void grant(const QString& state) = 0;
    virtual void requestAccessToken(const QString& code) = 0;
    virtual void refreshAccessToken() = 0;
    // After a refresh that failed, the flow counts as granted again, ready for the next one.
    virtual void resumeGranted() = 0;

    [[nodiscard]] virtual QString token() const = 0;
    virtual void setToken(const QString& token) = 0;
    [[nodiscard]] virtual QString refreshToken() const = 0;
    virtual void setRefreshToken(const QString& token) = 0;
    [[nodiscard]] virtual QDateTime expirationAt() const = 0;
    [[nodiscard]] virtual QVariantMap extraTokens() const = 0;
};

// The plug-in's root object: makes flows.
class OAuthFlowFactory {
public:
    virtual ~OAuthFlowFactory() = default;
    // Loads the plug-in on the first call.
    static OAuthFlowFactory& shared();
    [[nodiscard]] virtual std::unique_ptr<OAuthFlow> make(QNetworkAccessManager& network, OAuthFlow::Hooks hooks) = 0;
};

#define OAuthFlowFactory_iid "org.tunevale.OAuthFlowFactory/1.0"
Q_DECLARE_INTERFACE(OAuthFlowFactory, OAuthFlowFactory_iid)
