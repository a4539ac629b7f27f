/*
 * Sets up and drives a command that renders QML windows to PNG files. prepareRendering runs inside
 * the member initializer, so the environment the GUI application reads is set before application_
 * exists; the constructor then parses the options and makes the output folder. saveScenes loads a
 * window of scenes, shows each by index, waits with processEventsUntil for sceneReady, lets it
 * settle with processEventsFor and writes it through save.
 */
#include "support/ScreenshotApp.h"

#include "platform/ui/PresentationStack.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

namespace {
// What the application reads when it is made: the platform, the scale and the renderer.
int& prepareRendering(int& argc, char** argv)
{
    // A platform already set, such as one for a real display, is left as it is.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString scale = QStringLiteral("2");
    // argv is scanned by hand because QCommandLineParser needs the application, which does not
    // exist yet; the last --scale followed by a value wins, and a trailing one is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--scale") == 0)
            scale = QString::fromLocal8Bit(argv[i + 1]);
    }
    qputenv("QT_SCALE_FACTOR", scale.toUtf8());
    // The graphics API has to be chosen before any window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return argc;
}

void processEvents()
{
    // Each pass runs events for at most 20 ms, then deletes objects queued with deleteLater, which
    // processEvents alone leaves waiting outside an event loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

ScreenshotApp::ScreenshotApp(int& argc, char** argv, const QString& defaultFolder)
    : application_(prepareRendering(argc, argv), argv)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("scale"), QStringLiteral("Device pixels per point (2)."), QStringLiteral("N") });
    parser.addOption({ QStringLiteral("size"), QStringLiteral("Window size in points."), QStringLiteral("WxH") });
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Folder for the PNG files."));
    parser.process(application_);
    // "800x600" gives 800 by 600; a value that does not split into exactly two parts, the empty
    // default among them, leaves windowSize_ invalid.
    if (const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x')); size.size() == 2)
        windowSize_ = QSize(size[0].toInt(), size[1].toInt());
    const QString output = parser.positionalArguments().value(0, defaultFolder);
    // When the folder cannot be made, folder_ stays empty and save builds a path relative to the
    // current folder.
    if (QDir().mkpath(output))
        folder_ = output;
    else
        std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(output));
}

bool ScreenshotApp::save(QQuickWindow* window, const QString& name) const
{
    const QString file = QDir(folder_).filePath(name + QStringLiteral(".png"));
    if (!window->grabWindow().save(file)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

bool ScreenshotApp::saveScenes(
    QQmlApplicationEngine& engine, const QUrl& scenes, int readyMilliseconds, int settleMilliseconds) const
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(scenes);
    // Only a window as the first root object counts; any other root, or none, fails.
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return false;
    PresentationStack::shared().addWindow(window, window->contentItem());
    PresentationStack::shared().setWindowKey(window, true);
    if (windowSize_.isValid())
        window->resize(windowSize_);

    const int count = window->property("sceneCount").toInt();
    for (int index = 0; index < count; ++index) {
        // sceneName is read right after showScene, so it names the scene just shown.
        QMetaObject::invokeMethod(window, "showScene", Q_ARG(QVariant, index));
        const QString name = window->property("sceneName").toString();
        // A scene that never gets ready is still saved after the wait, with a warning.
        if (!processEventsUntil([window] { return window->property("sceneReady").toBool(); }, readyMilliseconds))
            std::fprintf(stderr, "%s did not get ready; rendering it as it is\n", qPrintable(name));
        processEventsFor(settleMilliseconds);
        if (!save(window, name))
            return false;
    }
    return true;
}

bool processEventsUntil(const std::function<bool()>& ready, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // ready is checked before the deadline, so a condition already true returns true even with 0
    // ms.
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        processEvents();
    }
    return true;
}

void processEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        processEvents();
}
