// Opens the help-video setting's page in the app's web view, as the help sheet does once the
// window has drawn, and prints one line once it has loaded: "loaded <pictures shown>/<pictures>
// <title>", or "failed"; then "drawn" once the window shows the page, or "not drawn".
#include "onboarding/WebViewProcess.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
void printLine(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Mesa unloads its OpenGL driver as the display closes at exit, while memory that the driver made
// is still held by the driver's own data: LeakSanitizer would report it. Pinned, the driver stays.
void keepOpenGLDriversLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* module, size_t, void* found) {
            if (std::strstr(module->dlpi_name, "/dri/"))
                static_cast<std::vector<std::string>*>(found)->emplace_back(module->dlpi_name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

class Report : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void loaded(const QString& line, QQuickWindow* window)
    {
        printLine(line);
        keepOpenGLDriversLoaded();
        if (line.startsWith(QLatin1String("failed"))) {
            QCoreApplication::exit(1);
            return;
        }
        deadline = QDeadlineTimer(20000);
        checkDrawn(window);
    }

private:
    // The page's background beside its cards says the engine's frames reach the window; a page the
    // window cannot see reads back blank or black.
    void checkDrawn(QQuickWindow* window)
    {
        const QImage shown = window->grabWindow();
        const bool drawn = !shown.isNull() && shown.pixelColor(4, shown.height() / 2) == QColor(0xf2, 0xf2, 0xf7);
        if (drawn || deadline.hasExpired()) {
            printLine(drawn ? QStringLiteral("drawn") : QStringLiteral("not drawn"));
            QCoreApplication::exit(drawn ? 0 : 1);
            return;
        }
        QTimer::singleShot(50, this, [this, window] { checkDrawn(window); });
    }

    QDeadlineTimer deadline;
};

const char* page = R"(
import QtQuick
import Tunevale.Onboarding

Window {
    id: window

    width: 390
    height: 700
    visible: true
    onFrameSwapped: {
        if (page.status !== Loader.Null)
            return
        if (WebViewGraphics.prepare(window))
            page.setSource("qrc:/qt/qml/Tunevale/Onboarding/WebView.qml", { "address": HelpVideo.url })
        else
            report.loaded("failed: no graphics for the page", window)
    }

    Loader {
        id: page
        anchors.fill: parent
    }

    Connections {
        target: page.item
        // WebEngineView.LoadSucceededStatus (2) and LoadFailedStatus (3): importing the engine
        // here would load it before its graphics are ready.
        function onLoadingChanged(info) {
            if (info.status === 3)
                report.loaded("failed", window)
            else if (info.status === 2)
                page.item.runJavaScript("Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0).length"
                    + " + '/' + document.images.length",
                    shown => report.loaded("loaded " + shown + " " + page.item.title, window))
        }
    }
}
)";
} // namespace

int main(int argc, char** argv)
{
    prepareWebViews();
    QGuiApplication application(argc, argv);
    Report report;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("report"), &report);
    QQmlComponent component(&engine);
    component.setData(page, QUrl());
    const std::unique_ptr<QObject> window(component.create());
    if (!window) {
        printLine(component.errorString());
        return 1;
    }
    return QGuiApplication::exec();
}

#include "HelpPageMain.moc"
