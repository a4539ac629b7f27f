#include "app/AppDelegate.h"

// The app-open ad is shown only while the app has stayed in the foreground since it last came
// back; these observers keep that state.
void AppDelegate::handleDidBecomeActive()
{ }

void AppDelegate::handleWillResignActive()
{
    checkDeviceState = false;
}

void AppDelegate::handleWillEnterForeground()
{
    checkDeviceState = true;
}
