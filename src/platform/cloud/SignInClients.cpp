/*
 * Gives the process one replaceable sign-in client. A redirect counts as handled when
 * MsalPublicClientApplication takes it or its scheme is the app's own.
 */
#include "platform/cloud/SignInClients.h"

#include "platform/cloud/MicrosoftIdentity.h"
#include "platform/core/ReplaceableShared.h"

namespace {
bool hasScheme(const QUrl& url, const QString& scheme)
{
    // Compared case-insensitively; a URL with no scheme never matches.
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
    // The source application is ignored.
    return MsalPublicClientApplication::handleResponse(url) || hasScheme(url, redirectScheme());
}
