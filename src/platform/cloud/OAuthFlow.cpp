/*
 * Connects the library's authorization-code flow to the session's hooks. The constructor gives the
 * loopback listener the token reader and the redirect hook. It passes every outgoing parameter set
 * through modifyParameters, with the library's stage translated first. It also forwards the
 * browser and granted signals. setEndpoints supplies the client and URLs, and grant starts a
 * sign-in that carries the given state.
 */
#include "platform/cloud/OAuthFlow.h"

namespace {
// Library stages the session does not act on all map to Other, so the session's switch needs one
// case for each of the four values.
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
} // namespace

OAuthFlow::OAuthFlow(QNetworkAccessManager& network, Hooks hooks)
    : hooks_(std::move(hooks))
    , listener_(nullptr)
    , flow_(&network)
{
    listener_.readTokens = hooks_.readTokens;
    listener_.onRedirect = hooks_.redirect;
    flow_.setReplyHandler(&listener_);
    flow_.setModifyParametersFunction([this](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* parameters) {
        hooks_.modifyParameters(stageOf(stage), *parameters);
    });
    QObject::connect(&flow_, &QAbstractOAuth::authorizeWithBrowser, &flow_, hooks_.openBrowser);
    QObject::connect(&flow_, &QAbstractOAuth::granted, &flow_, hooks_.granted);
}

void OAuthFlow::setEndpoints(const QString& clientId, const QUrl& authorizationUrl, const QUrl& tokenUrl)
{
    flow_.setClientIdentifier(clientId);
    flow_.setAuthorizationUrl(authorizationUrl);
    flow_.setAccessTokenUrl(tokenUrl);
}

void OAuthFlow::grant(const QString& state)
{
    // The state is set before grant so that the authorization page's address carries it.
    flow_.setState(state);
    flow_.grant();
}
