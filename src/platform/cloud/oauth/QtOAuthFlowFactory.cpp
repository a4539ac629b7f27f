/*
 * Adapts Qt Network Authorization's authorization-code flow to OAuthFlow. QtOAuthFlow hands the
 * hook functions to the flow's parameter modifier and signals and to the loopback listener. It
 * then forwards each OAuthFlow call to the library flow. make builds one such flow on the given
 * network manager for each caller.
 */
#include "platform/cloud/oauth/QtOAuthFlowFactory.h"

#include "platform/cloud/oauth/LoopbackReplyHandler.h"

#include <QOAuth2AuthorizationCodeFlow>

namespace {
// The library's flow with the steps the session drives itself made reachable.
class PkceAuthorizationCodeFlow : public QOAuth2AuthorizationCodeFlow {
public:
    using QAbstractOAuth::setStatus;
    using QOAuth2AuthorizationCodeFlow::QOAuth2AuthorizationCodeFlow;
    using QOAuth2AuthorizationCodeFlow::requestAccessToken;
};

// Stages the session does not distinguish all map to Other.
OAuthFlow::Stage stageOf(QAbstractOAuth::Stage stage)
{
    switch (stage) {
    case QAbstractOAuth::Stage::RequestingAuthorization:
        return OAuthFlow::Stage::RequestingAuthorization;
    case QAbstractOAuth::Stage::RequestingAccessToken:
        return OAuthFlow::Stage::RequestingAccessToken;
    case QAbstractOAuth::Stage::RefreshingAccessToken:
        return OAuthFlow::Stage::RefreshingAccessToken;
    default:
        return OAuthFlow::Stage::Other;
    }
}

class QtOAuthFlow final : public OAuthFlow {
public:
    // Members are set up in declaration order: hooks_, then the listener with no parent, then the
    // flow on `network`, which has to outlive it.
    QtOAuthFlow(QNetworkAccessManager& network, Hooks hooks)
        : hooks_(std::move(hooks))
        , listener_(nullptr)
        , flow_(&network)
    {
        // Set before the listener is installed, so it can read tokens and report redirects from
        // the first reply.
        listener_.readTokens = hooks_.readTokens;
        listener_.onRedirect = hooks_.redirect;
        flow_.setReplyHandler(&listener_);
        // Captures this, so it depends on hooks_ outliving flow_. Declaration order gives that,
        // because hooks_ is destroyed last.
        flow_.setModifyParametersFunction(
            [this](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* parameters) {
                hooks_.modifyParameters(stageOf(stage), *parameters);
            });
        // The flow is the context of both connections, so they end when the flow is destroyed. The
        // hooks are copied into them.
        QObject::connect(&flow_, &QAbstractOAuth::authorizeWithBrowser, &flow_, hooks_.openBrowser);
        QObject::connect(&flow_, &QAbstractOAuth::granted, &flow_, hooks_.granted);
    }

    void setEndpoints(const QString& clientId, const QUrl& authorizationUrl, const QUrl& tokenUrl) override
    {
        flow_.setClientIdentifier(clientId);
        flow_.setAuthorizationUrl(authorizationUrl);
        flow_.setAccessTokenUrl(tokenUrl);
    }
    void setScope(const QString& scope) override { flow_.setScope(scope); }
    bool listen() override { return listener_.listen(); }
    void close() override { listener_.close(); }
    // The state is set first, so the authorization request started by grant carries it.
    void grant(const QString& state) override
    {
        flow_.setState(state);
        flow_.grant();
    }
    void requestAccessToken(const QString& code) override { flow_.requestAccessToken(code); }
    void refreshAccessToken() override { flow_.refreshAccessToken(); }
    // Marks the flow granted with no network exchange, for tokens already set through setToken.
    void resumeGranted() override { flow_.setStatus(QAbstractOAuth::Status::Granted); }

    [[nodiscard]] QString token() const override { return flow_.token(); }
    void setToken(const QString& token) override { flow_.setToken(token); }
    [[nodiscard]] QString refreshToken() const override { return flow_.refreshToken(); }
    void setRefreshToken(const QString& token) override { flow_.setRefreshToken(token); }
    [[nodiscard]] QDateTime expirationAt() const override { return flow_.expirationAt(); }
    [[nodiscard]] QVariantMap extraTokens() const override { return flow_.extraTokens(); }

private:
    Hooks hooks_;
    // The flow goes first, while the listener it answers through is still there.
    LoopbackReplyHandler listener_;
    PkceAuthorizationCodeFlow flow_;
};
} // namespace

// The caller owns the returned flow.
std::unique_ptr<OAuthFlow> QtOAuthFlowFactory::make(QNetworkAccessManager& network, OAuthFlow::Hooks hooks)
{
    return std::make_unique<QtOAuthFlow>(network, std::move(hooks));
}
