#pragma once

#include "platform/cloud/DropboxClientsManager.h"

#include <QString>

#include <optional>

inline const QString dropboxLoginSuccessNotification = QStringLiteral("Dropbox_login_success");
inline const QString dropboxLoginFailedNotification = QStringLiteral("Dropbox_login_failed");

// The scopes the Dropbox sign-in asks for.
inline const QStringList dropboxScopes { QStringLiteral("files.metadata.read"), QStringLiteral("files.content.read") };

// Opens the Dropbox sign-in page in the browser, when the app has a screen to present from. Main
// thread.
void authorizeDropbox();
// Turns the outcome of a Dropbox sign-in into one of the two login notifications, on the main
// thread. May be called from any thread; none does nothing.
void handleDropboxAuthResult(std::optional<DropboxOAuthResult> result);
// Posts "Dropbox_login_failed" unless a Dropbox client is already authorized. Main thread.
void postDropboxLoginFailure(const std::optional<QString>& description);
