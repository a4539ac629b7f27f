/*
 * Offers a sign-in redirect to the Microsoft, Google and Dropbox clients in turn and records each
 * URL that one of them takes. A repeated delivery of a recorded URL answers true without reaching
 * any client again.
 */
#include "import/cloud/SignInRedirects.h"

#include "import/cloud/DropboxAuth.h"
#include "platform/cloud/DropboxClientsManager.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/SignInClients.h"
#include "platform/core/Console.h"

bool SignInRedirects::route(const QUrl& url, const std::optional<QString>& sourceApplication)
{
    // Only the scheme is printed: the rest of a redirect carries sign-in codes.
    Console::print(QStringLiteral("[OAuth] handling redirect for scheme: ")
        + (url.scheme().isEmpty() ? QStringLiteral("nil") : url.scheme()));
    if (handled_.contains(url)) {
        Console::print(QStringLiteral("[OAuth] ignoring duplicate delivery of an already-consumed redirect"));
        return true;
    }
    // The || stops at the first client that takes the URL. Dropbox reports its outcome later,
    // through the callback.
    const bool taken = MicrosoftIdentityClient::shared().handleResponse(url, sourceApplication)
        || GoogleSignInClient::shared().handleURL(url)
        || DropboxClientsManager::shared().handleRedirectURL(
            url, [](std::optional<DropboxOAuthResult> result) { handleDropboxAuthResult(result); });
    if (!taken)
        return false;
    // Only taken URLs are recorded, so a URL that every client refused can be routed again.
    handled_.insert(url);
    return true;
}
