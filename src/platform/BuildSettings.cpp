/*
 * Each build setting comes from the environment variable of the same name as its compiled-in
 * macro, falling back to the macro's value when that variable is absent.
 */
#include "platform/BuildSettings.h"

namespace {
QString setting(const char* name, const char* compiledIn)
{
    // The check is whether the variable is set, not whether it is empty, so a variable set to an
    // empty string overrides the compiled-in value with an empty one.
    if (qEnvironmentVariableIsSet(name))
        return qEnvironmentVariable(name);
    return QString::fromUtf8(compiledIn);
}
} // namespace

namespace BuildSettings {
QString dropboxAppKey()
{
    return setting("TUNEVALE_DROPBOX_APP_KEY", TUNEVALE_DROPBOX_APP_KEY);
}
QString oneDriveClientId()
{
    return setting("TUNEVALE_ONEDRIVE_CLIENT_ID", TUNEVALE_ONEDRIVE_CLIENT_ID);
}
QString googleClientId()
{
    return setting("TUNEVALE_GOOGLE_CLIENT_ID", TUNEVALE_GOOGLE_CLIENT_ID);
}
QString bannerAdUnitID()
{
    return setting("TUNEVALE_BANNER_AD_UNIT_ID", TUNEVALE_BANNER_AD_UNIT_ID);
}
QString interstitialAdUnitID()
{
    return setting("TUNEVALE_INTERSTITIAL_AD_UNIT_ID", TUNEVALE_INTERSTITIAL_AD_UNIT_ID);
}
QString appOpenAdUnitID()
{
    return setting("TUNEVALE_APP_OPEN_AD_UNIT_ID", TUNEVALE_APP_OPEN_AD_UNIT_ID);
}
QString helpVideoURL()
{
    return setting("TUNEVALE_HELP_VIDEO_URL", TUNEVALE_HELP_VIDEO_URL);
}
QString applicationVersion()
{
    return setting("TUNEVALE_APP_VERSION", TUNEVALE_APP_VERSION);
}
} // namespace BuildSettings
