// Opens the help-video setting's page in the app's web view, as the help sheet does, and prints one
// line once it has loaded: "loaded <pictures shown>/<pictures> <title>", or "failed".
#include "onboarding/WebViewProcess.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <cstdio>
#include <memory>

namespace {
class Report : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void done(const QString& line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

const char* page = R"(
import QtQuick
import QtWebEngine
import Tunevale.Onboarding

Window {
    width: 390
    height: 700
    visible: true

    WebView {
        anchors.fill: parent
        address: HelpVideo.url
        onLoadingChanged: info => {
            if (info.status === WebEngineView.LoadFailedStatus)
                report.done("failed")
            else if (info.status === WebEngineView.LoadSucceededStatus)
                runJavaScript("Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0).length"
                    + " + '/' + document.images.length", shown => report.done("loaded " + shown + " " + title))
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
        std::printf("%s\n", qPrintable(component.errorString()));
        return 1;
    }
    return QGuiApplication::exec();
}

#include "HelpPageMain.moc"
