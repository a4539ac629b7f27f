#include "platform/net/SignInClients.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/ReplaceableShared.h"

#include <QUrlQuery>

namespace {
bool hasScheme(const QUrl& url, const QString& scheme)
{
    return !url.scheme().isEmpty() && url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
}
} // namespace

MicrosoftIdentityClient& MicrosoftIdentityClient::shared()
{
    return ReplaceableShared<MicrosoftIdentityClient>::get();
}

void MicrosoftIdentityClient::setShared(MicrosoftIdentityClient* client)
{
    ReplaceableShared<MicrosoftIdentityClient>::replace(client);
}

QString MicrosoftIdentityClient::redirectScheme()
{
    return QStringLiteral("msauth.org.tunevale.app");
}

bool MicrosoftIdentityClient::handleResponse(const QUrl& url, const std::optional<QString>&)
{
    return hasScheme(url, redirectScheme());
}

GoogleSignInClient& GoogleSignInClient::shared()
{
    return ReplaceableShared<GoogleSignInClient>::get();
}

void GoogleSignInClient::setShared(GoogleSignInClient* client)
{
    ReplaceableShared<GoogleSignInClient>::replace(client);
}

QString GoogleSignInClient::redirectScheme()
{
    QStringList parts = BuildSettings::googleClientId().split(u'.');
    std::reverse(parts.begin(), parts.end());
    return parts.join(u'.');
}

bool GoogleSignInClient::handleURL(const QUrl& url)
{
    return hasScheme(url, redirectScheme());
}

DropboxClientsManager& DropboxClientsManager::shared()
{
    return ReplaceableShared<DropboxClientsManager>::get();
}

void DropboxClientsManager::setShared(DropboxClientsManager* manager)
{
    ReplaceableShared<DropboxClientsManager>::replace(manager);
}

bool DropboxClientsManager::handleRedirectURL(const QUrl& url, Completion completion)
{
    if (appKey_.isEmpty() || !hasScheme(url, redirectScheme()))
        return false;
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("error"))) {
        const QString error = query.queryItemValue(QStringLiteral("error"));
        DropboxOAuthResult result;
        if (error == QLatin1String("access_denied")) {
            result.kind = DropboxOAuthResult::Kind::Cancel;
        } else {
            result.kind = DropboxOAuthResult::Kind::Error;
            result.errorKind = error;
            if (query.hasQueryItem(QStringLiteral("error_description")))
                result.errorDescription = query.queryItemValue(QStringLiteral("error_description"), QUrl::FullyDecoded);
        }
        completion(result);
        return true;
    }
    // The authorization code is exchanged for tokens by the signed-in client, which the cloud
    // import brings; until then a code redirect is taken and reports nothing.
    completion(std::nullopt);
    return true;
}
