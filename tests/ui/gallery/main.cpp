/*
 * Renders the QML gallery's scenes to screenshots through ScreenshotApp. The artwork source's
 * cached lookup is replaced so that one song link shows a drawn cover and every other link finds
 * nothing.
 */
#include "store/ArtworkSource.h"
#include "support/ScreenshotApp.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>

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
} // namespace

int main(int argc, char* argv[])
{
    ScreenshotApp screenshots(argc, argv, QStringLiteral("gallery"));
    // An empty folder from ScreenshotApp ends the run with status 1 before anything is drawn.
    if (screenshots.folder().isEmpty())
        return 1;

    const QImage cover = galleryCover();
    // Only the cached lookup is replaced; the other artwork functions stay as
    // ArtworkSource::shared() had them.
    ArtworkSource::shared().cached = [cover](const QString& songLink, bool) -> std::optional<QImage> {
        if (songLink == QLatin1String("/gallery/with-artwork.mp3"))
            return cover;
        return std::nullopt;
    };

    QQmlApplicationEngine engine;
    // The exit status reports whether saveScenes succeeded: 0 on success, 1 otherwise.
    return screenshots.saveScenes(engine, QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")), 5000, 0) ? 0 : 1;
}
