/*
 * Sign-in clients for Microsoft, Google and Dropbox. Each has a built-in instance that a pointer
 * installed through setShared overrides, and each accepts a redirect only when its scheme matches
 * the client's own. Microsoft's scheme is fixed, while Google's is derived from the configured
 * client ID. Dropbox also reads the redirect's query: an error becomes a cancel or error result,
 * and any other redirect completes with no result.
 */
#include "platform/SignInClients.h"

#include "platform/BuildSettings.h"

#include <QUrlQuery>

namespace {
MicrosoftIdentityClient* installedMicrosoft = nullptr;
GoogleSignInClient* installedGoogle = nullptr;
DropboxClientsManager* installedDropbox = nullptr;

bool hasScheme(const QUrl& url, const QString& scheme)
{
    // Compares without regard to case; a URL that has no scheme is never taken.
    return !url.scheme().isEmpty() && url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
}
} // namespace

MicrosoftIdentityClient& MicrosoftIdentityClient::shared()
{
    static MicrosoftIdentityClient client;
    return installedMicrosoft ? *installedMicrosoft : client;
}

void MicrosoftIdentityClient::setShared(MicrosoftIdentityClient* client)
{
    installedMicrosoft = client;
}

QString MicrosoftIdentityClient::redirectScheme()
{
    return QStringLiteral("msauth.org.tunevale.app");
}

// The second argument is ignored: the response counts as handled exactly when its scheme matches.
bool MicrosoftIdentityClient::handleResponse(const QUrl& url, const std::optional<QString>&)
{
    return hasScheme(url, redirectScheme());
}

GoogleSignInClient& GoogleSignInClient::shared()
{
    static GoogleSignInClient client;
    return installedGoogle ? *installedGoogle : client;
}

void GoogleSignInClient::setShared(GoogleSignInClient* client)
{
    installedGoogle = client;
}

QString GoogleSignInClient::redirectScheme()
{
    // The client ID's dot-separated parts are reversed; for example, a client ID of a.b.c gives
    // the scheme c.b.a.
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
    static DropboxClientsManager manager;
    return installedDropbox ? *installedDropbox : manager;
}

void DropboxClientsManager::setShared(DropboxClientsManager* manager)
{
    installedDropbox = manager;
}

bool DropboxClientsManager::handleRedirectURL(const QUrl& url, Completion completion)
{
    // Without an app key, or with a scheme that does not match, the URL is declined and the
    // completion is never called.
    if (appKey_.isEmpty() || !hasScheme(url, redirectScheme()))
        return false;
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("error"))) {
        const QString error = query.queryItemValue(QStringLiteral("error"));
        DropboxOAuthResult result;
        // access_denied means the user declined and is reported as a cancel. Any other error code
        // is reported with its kind and, when present, its fully decoded description.
        if (error == QLatin1String("access_denied")) {
            result.kind = DropboxOAuthResult::Kind::Cancel;
        } else {
            result.kind = DropboxOAuthResult::Kind::Error;
            result.errorKind = error;
            if (query.hasQueryItem(QStringLiteral("error_description")))
                result.errorDescription = query.queryItemValue(QStringLiteral("error_description"), QUrl::FullyDecoded);
        }
        // An error redirect still counts as handled, so true is returned just as for a code
        // redirect.
        completion(result);
        return true;
    }
    // The authorization code is exchanged for tokens by the signed-in client, which the cloud
    // import brings; until then a code redirect is taken and reports nothing.
    completion(std::nullopt);
    return true;
}
