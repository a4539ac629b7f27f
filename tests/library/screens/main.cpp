#include "LibraryHarness.h"
#include "platform/PresentationStack.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

namespace {
// Without an event loop of its own, the scene left behind is deleted here.
void processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void processEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        processEvents();
}

bool waitFor(QObject* object, const char* property, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!object->property(property).toBool()) {
        if (deadline.hasExpired())
            return false;
        processEvents();
    }
    return true;
}
} // namespace

// Each scene of Screens.qml fills a fresh library in a temporary home, drives its screen into the
// state to show, and is written to <output>/<scene>.png once its artwork has had time to load.
int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString scale = QStringLiteral("2");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--scale") == 0)
            scale = QString::fromLocal8Bit(argv[i + 1]);
    }
    qputenv("QT_SCALE_FACTOR", scale.toUtf8());
    QTemporaryDir home;
    qputenv("TUNEVALE_HOME", home.path().toUtf8());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("scale"), QStringLiteral("Device pixels per point (2)."), QStringLiteral("N") });
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Folder for the PNG files."));
    parser.process(application);
    const QString output = parser.positionalArguments().value(0, QStringLiteral("library-screens"));
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(output));
        return 1;
    }

    LibraryHarness library;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("library"), &library);
    engine.load(QUrl(QStringLiteral("qrc:/library_screens/Screens.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    PresentationStack::shared().addWindow(window, window->contentItem());
    PresentationStack::shared().setWindowKey(window, true);

    const int count = window->property("sceneCount").toInt();
    for (int index = 0; index < count; ++index) {
        QMetaObject::invokeMethod(window, "showScene", Q_ARG(QVariant, index));
        const QString name = window->property("sceneName").toString();
        if (!waitFor(window, "sceneReady", 10000))
            std::fprintf(stderr, "%s did not get ready; rendering it as it is\n", qPrintable(name));
        processEventsFor(700);
        const QString file = QDir(output).filePath(name + QStringLiteral(".png"));
        if (!window->grabWindow().save(file)) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
