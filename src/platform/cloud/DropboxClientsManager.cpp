/*
 * Holds the shared Dropbox sign-in and its client, both made lazily by the first call that needs
 * the session, and maps OAuth outcomes to DropboxOAuthResult. Every entry point except authorize
 * checks the app key first, so with an empty key no session is made and they answer false, nullptr
 * or nothing.
 */
#include "platform/cloud/DropboxClientsManager.h"

#include "platform/cloud/DropboxClient.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/ReplaceableShared.h"

namespace {
DropboxOAuthResult resultOf(const OAuthOutcome& outcome, const QString& accessToken)
{
    DropboxOAuthResult result;
    if (outcome.granted) {
        result.kind = DropboxOAuthResult::Kind::Success;
        result.accessToken = accessToken;
    } else if (outcome.error == QLatin1String("access_denied")) {
        result.kind = DropboxOAuthResult::Kind::Cancel;
    } else {
        result.kind = DropboxOAuthResult::Kind::Error;
        result.errorKind = outcome.error;
        result.errorDescription = outcome.description;
    }
    return result;
}
} // namespace

DropboxClientsManager::DropboxClientsManager() = default;
DropboxClientsManager::~DropboxClientsManager() = default;

DropboxClientsManager& DropboxClientsManager::shared()
{
    return ReplaceableShared<DropboxClientsManager>::get();
}

void DropboxClientsManager::setShared(DropboxClientsManager* manager)
{
    ReplaceableShared<DropboxClientsManager>::replace(manager);
}

// Made on first use, so that the token store is read only when Dropbox is.
OAuthSession& DropboxClientsManager::session() const
{
    if (!session_) {
        OAuthSettings settings;
        settings.clientId = appKey_;
        settings.authorizationUrl = QUrl(BuildSettings::dropboxAuthorizationURL());
        settings.tokenUrl = QUrl(BuildSettings::dropboxTokenURL());
        // Offline access asks for a refresh token, so the sign-in outlasts the access token.
        settings.authorizationParameters.insert(QStringLiteral("token_access_type"), QStringLiteral("offline"));
        settings.tokenKey = QStringLiteral("dropbox");
        session_ = std::make_unique<OAuthSession>(settings);
        QObject::connect(session_.get(), &OAuthSession::signInEnded,
            [] { NotificationCenter::defaultCenter().post(dropboxSignInEndedNotification); });
        // The client is made here along with the session, so client_ exists whenever a session
        // does.
        client_ = std::make_unique<DropboxClient>(*session_);
    }
    return *session_;
}

bool DropboxClientsManager::isAuthorized() const
{
    return !appKey_.isEmpty() && session().isSignedIn();
}

void DropboxClientsManager::authorize(const QStringList& scopes, Completion unclaimed)
{
    OAuthSession& signIn = session();
    signIn.setScope(scopes.join(u' '));
    signIn.authorize(
        [unclaimed, &signIn](const OAuthOutcome& outcome) { unclaimed(resultOf(outcome, signIn.accessToken())); });
}

bool DropboxClientsManager::handleRedirectURL(const QUrl& url, Completion completion)
{
    // A URL this session is not waiting for is left untouched, and false is returned.
    if (appKey_.isEmpty() || !session().isWaitingFor(url))
        return false;
    OAuthSession& signIn = session();
    signIn.completeAuthorization(url,
        [completion, &signIn](const OAuthOutcome& outcome) { completion(resultOf(outcome, signIn.accessToken())); });
    return true;
}

DropboxClient* DropboxClientsManager::authorizedClient()
{
    // isAuthorized builds the session, and with it client_, before client_ is read.
    return isAuthorized() ? client_.get() : nullptr;
}

void DropboxClientsManager::unlinkClients()
{
    if (!appKey_.isEmpty())
        session().signOut();
}
