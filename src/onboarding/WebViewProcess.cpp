/*
 * Prepares the process environment for Qt WebEngine before the application object exists: the
 * sandbox is switched off under root, and the engine's notes are quietened.
 */
#include "onboarding/WebViewProcess.h"

#include "onboarding/WebEngineLog.h"

#include <QByteArray>

#include <unistd.h>

void prepareWebViews()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    WebEngineLog::quieten();
}
