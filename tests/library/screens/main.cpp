#include "LibraryHarness.h"
#include "support/ScreenshotApp.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTemporaryDir>

// Each scene of Screens.qml fills a fresh library in a temporary home, drives its screen into the
// state to show, and is written to <output>/<scene>.png once its artwork has had time to load.
int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("TUNEVALE_HOME", home.path().toUtf8());
    ScreenshotApp screenshots(argc, argv, QStringLiteral("library-screens"));
    if (screenshots.folder().isEmpty())
        return 1;

    LibraryHarness library;
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("library"), &library);
    return screenshots.saveScenes(engine, QUrl(QStringLiteral("qrc:/library_screens/Screens.qml")), 10000, 700) ? 0 : 1;
}
