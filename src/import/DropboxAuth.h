#pragma once

#include "platform/net/SignInClients.h"

#include <QString>

#include <optional>

inline const QString dropboxLoginSuccessNotification = QStringLiteral("Dropbox_login_success");
inline const QString dropboxLoginFailedNotification = QStringLiteral("Dropbox_login_failed");

// Turns the outcome of a Dropbox sign-in into one of the two login notifications, on the main
// thread. May be called from any thread; none does nothing.
void handleDropboxAuthResult(std::optional<DropboxOAuthResult> result);
// Posts "Dropbox_login_failed" unless a Dropbox client is already authorized. Main thread.
void postDropboxLoginFailure(const std::optional<QString>& description);
