#include "onboarding/WebViewProcess.h"

#include "onboarding/WebEngineLog.h"

#include <QByteArray>
#include <QCoreApplication>

#include <unistd.h>

void prepareWebViews()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    WebEngineLog::quieten();
    // All the web engine asks of the application before it is made; its libraries load with the
    // first web view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
