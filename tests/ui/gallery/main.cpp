#include "platform/PresentationStack.h"
#include "ui/ArtworkSource.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

namespace {
// A made-up cover for the rows that show a song with embedded artwork.
QImage galleryCover()
{
    QImage cover(120, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&cover);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(38, 84, 160));
    sky.setColorAt(1, QColor(226, 120, 160));
    painter.fillRect(cover.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 120));
    painter.drawEllipse(QPointF(60, 70), 26, 26);
    painter.setBrush(QColor(30, 30, 60));
    painter.drawRect(0, 84, 120, 36);
    return cover;
}

bool waitFor(QObject* root, const char* property, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!root->property(property).toBool()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
} // namespace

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
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("scale"), QStringLiteral("Device pixels per point (2)."), QStringLiteral("N") });
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Folder for the PNG files."));
    parser.process(application);
    const QString output = parser.positionalArguments().value(0, QStringLiteral("gallery"));
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(output));
        return 1;
    }

    const QImage cover = galleryCover();
    ArtworkSource::shared().cached = [cover](const QString& songLink, bool) -> std::optional<QImage> {
        if (songLink == QLatin1String("/gallery/with-artwork.mp3"))
            return cover;
        return std::nullopt;
    };

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    PresentationStack::shared().addWindow(window, window->contentItem());
    PresentationStack::shared().setWindowKey(window, true);

    const int count = window->property("sceneCount").toInt();
    for (int index = 0; index < count; ++index) {
        QMetaObject::invokeMethod(window, "showScene", Q_ARG(QVariant, index));
        const QString name = window->property("sceneName").toString();
        if (!waitFor(window, "sceneReady", 5000))
            std::fprintf(stderr, "%s did not get ready; rendering it as it is\n", qPrintable(name));
        const QString file = QDir(output).filePath(name + QStringLiteral(".png"));
        if (!window->grabWindow().save(file)) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
