// Renders the app icon's drawing at the icon theme's pixel sizes:
//   render_app_icons <drawing.svg> <hicolor folder> <size>...
// writes <hicolor folder>/<size>x<size>/apps/<name>.png for each size, <name> being the drawing's.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Exits with 2 on a usage or size error and with 1 when the drawing can't be read or an icon can't
// be written, stopping at the first bad size, so icons for the sizes before it stay written.
int main(int argc, char* argv[])
{
    // Set before the QGuiApplication exists, since the platform plugin is picked when it is built;
    // the offscreen one needs no display for painting on images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: render_app_icons <drawing.svg> <hicolor folder> <size>...\n");
        return 2;
    }
    QSvgRenderer drawing(arguments.at(1));
    if (!drawing.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    // completeBaseName drops only the last suffix, so "app.icon.svg" names the icons "app.icon".
    const QString name = QFileInfo(arguments.at(1)).completeBaseName();
    for (const QString& argument : arguments.mid(3)) {
        const int size = argument.toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(argument));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared to transparent before the drawing
        // is scaled onto the whole square.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        painter.end();
        // Both %2 take the size, so folder "hicolor" and size 48 give "hicolor/48x48/apps".
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(2)).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + u'/' + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write the icon in %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
