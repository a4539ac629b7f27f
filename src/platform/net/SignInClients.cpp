/*
 * Holds the replaceable shared sign-in clients. It decides which opened URLs are their sign-in
 * redirects by comparing the URL's scheme without regard to case.
 */
#include "platform/net/SignInClients.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/ReplaceableShared.h"
#include "platform/net/MicrosoftIdentity.h"

namespace {
bool hasScheme(const QUrl& url, const QString& scheme)
{
    // A URL with no scheme never matches, even when compared against an empty scheme.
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
    // Also claims any URL of the redirect scheme that the MSAL library did not handle.
    return MsalPublicClientApplication::handleResponse(url) || hasScheme(url, redirectScheme());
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
    // The client ID's dot-separated parts in reverse order: "a.b.c" gives "c.b.a".
    QStringList parts = BuildSettings::googleClientId().split(u'.');
    std::reverse(parts.begin(), parts.end());
    return parts.join(u'.');
}

bool GoogleSignInClient::handleURL(const QUrl& url)
{
    return hasScheme(url, redirectScheme());
}
