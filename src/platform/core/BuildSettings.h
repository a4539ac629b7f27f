#pragma once

#include <QString>

// Identifiers compiled into the app. Each has a build-time default and can be overridden by an
// environment variable of the same name (TUNEVALE_DROPBOX_APP_KEY, ...), which tests use.
namespace BuildSettings {
[[nodiscard]] QString dropboxAppKey();
[[nodiscard]] QString oneDriveClientId();
[[nodiscard]] QString googleClientId();
[[nodiscard]] QString bannerAdUnitID();
[[nodiscard]] QString interstitialAdUnitID();
[[nodiscard]] QString appOpenAdUnitID();
[[nodiscard]] QString helpVideoURL();
[[nodiscard]] QString applicationVersion();
[[nodiscard]] QString dropboxAuthorizationURL();
[[nodiscard]] QString dropboxTokenURL();
[[nodiscard]] QString dropboxApiURL();
[[nodiscard]] QString dropboxContentURL();
[[nodiscard]] QString googleAuthorizationURL();
[[nodiscard]] QString googleTokenURL();
[[nodiscard]] QString googleRevocationURL();
[[nodiscard]] QString googleDriveURL();
[[nodiscard]] QString microsoftAuthorityURL();
[[nodiscard]] QString graphURL();
} // namespace BuildSettings
