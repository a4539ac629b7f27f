/*
 * Sets the home and style once the application exists, then per engine adds the qrc module path
 * before handing its root context to the subclass.
 */
#include "support/QuickTestSetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>

void QuickTestSetup::applicationAvailable()
{
    qputenv("TUNEVALE_HOME", home_.path().toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    applicationReady();
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engineReady(*engine->rootContext());
}
