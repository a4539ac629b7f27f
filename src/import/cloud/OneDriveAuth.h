#pragma once

#include "platform/cloud/MicrosoftIdentity.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class OneDriveAuthError { noResult, noPresenter };

[[nodiscard]] QString localizedDescription(OneDriveAuthError error);

// The OneDrive sign-in of a personal Microsoft account and its Graph access token. Main thread;
// completions arrive on it.
namespace OneDriveAuth {
// The token, or the text of the failure, fit to show.
using TokenCompletion = std::function<void(std::optional<QString> token, std::optional<QString> error)>;

inline const QStringList scopes { QStringLiteral("Files.Read.all"), QStringLiteral("user.read"),
    QStringLiteral("files.readwrite.all") };

// Built on first use and kept; a failed build keeps nothing.
[[nodiscard]] MsalOutcome<std::shared_ptr<MsalPublicClientApplication>> sharedClientApplication();
// Whether an account is signed in; reads the account cache through an application of its own.
[[nodiscard]] bool isSignedIn();
// Removes the first account only.
void signOut();
// The token silently when an account is signed in and the cache can renew it; otherwise, or when
// the silent request asks for it, after a sign-in presented from the last presenter given.
// `forceRefresh` passes over a cached token that the service has refused.
void accessToken(QObject* presenter, TokenCompletion completion, bool forceRefresh = false);
// Gives up a sign-in whose page the user left (the screen that asked has gone): its listener
// closes and its request fails.
void abandonSignIn();
} // namespace OneDriveAuth
