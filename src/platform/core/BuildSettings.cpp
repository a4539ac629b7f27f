/*
 * Defines every build setting accessor through one macro. Each accessor returns the environment
 * variable named after its compile-time macro when that variable is set, and otherwise the macro's
 * compiled-in string.
 */
#include "platform/core/BuildSettings.h"

namespace {
QString setting(const char* name, const char* compiledIn)
{
    // The test is whether the variable is set, not whether it is empty. So a variable set to the
    // empty string yields an empty setting rather than the compiled-in one.
    if (qEnvironmentVariableIsSet(name))
        return qEnvironmentVariable(name);
    // The compiled-in value is read as UTF-8.
    return QString::fromUtf8(compiledIn);
}
} // namespace

// Each setting's environment variable is named after the macro that carries its compiled-in value.
#define TUNEVALE_BUILD_SETTING(accessor, macro)                                                                        \
    QString BuildSettings::accessor()                                                                                  \
    {                                                                                                                  \
        return setting(#macro, macro);                                                                                 \
    }

// In the macro, #macro turns the macro's name into a string without expanding it, while the bare
// macro expands to its value. So dropboxAppKey() reads the variable named TUNEVALE_DROPBOX_APP_KEY
// and falls back to that macro's build-time definition. Each macro must therefore be defined as a
// string literal, since it is passed as a const char*.
TUNEVALE_BUILD_SETTING(dropboxAppKey, TUNEVALE_DROPBOX_APP_KEY)
TUNEVALE_BUILD_SETTING(oneDriveClientId, TUNEVALE_ONEDRIVE_CLIENT_ID)
TUNEVALE_BUILD_SETTING(googleClientId, TUNEVALE_GOOGLE_CLIENT_ID)
TUNEVALE_BUILD_SETTING(bannerAdUnitID, TUNEVALE_BANNER_AD_UNIT_ID)
TUNEVALE_BUILD_SETTING(interstitialAdUnitID, TUNEVALE_INTERSTITIAL_AD_UNIT_ID)
TUNEVALE_BUILD_SETTING(appOpenAdUnitID, TUNEVALE_APP_OPEN_AD_UNIT_ID)
TUNEVALE_BUILD_SETTING(helpVideoURL, TUNEVALE_HELP_VIDEO_URL)
TUNEVALE_BUILD_SETTING(applicationVersion, TUNEVALE_APP_VERSION)
TUNEVALE_BUILD_SETTING(dropboxAuthorizationURL, TUNEVALE_DROPBOX_AUTHORIZATION_URL)
TUNEVALE_BUILD_SETTING(dropboxTokenURL, TUNEVALE_DROPBOX_TOKEN_URL)
TUNEVALE_BUILD_SETTING(dropboxApiURL, TUNEVALE_DROPBOX_API_URL)
TUNEVALE_BUILD_SETTING(dropboxContentURL, TUNEVALE_DROPBOX_CONTENT_URL)
TUNEVALE_BUILD_SETTING(googleAuthorizationURL, TUNEVALE_GOOGLE_AUTHORIZATION_URL)
TUNEVALE_BUILD_SETTING(googleTokenURL, TUNEVALE_GOOGLE_TOKEN_URL)
TUNEVALE_BUILD_SETTING(googleRevocationURL, TUNEVALE_GOOGLE_REVOCATION_URL)
TUNEVALE_BUILD_SETTING(googleDriveURL, TUNEVALE_GOOGLE_DRIVE_URL)
TUNEVALE_BUILD_SETTING(microsoftAuthorityURL, TUNEVALE_MICROSOFT_AUTHORITY_URL)
TUNEVALE_BUILD_SETTING(graphURL, TUNEVALE_GRAPH_URL)

#undef TUNEVALE_BUILD_SETTING
