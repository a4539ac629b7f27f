/*
 * Loads named SVG assets from the Qt resource tree and renders each at the largest size that fits
 * the request, keeping its aspect ratio.
 */
#include "platform/core/AssetImages.h"

#include <QImageReader>

QString assetPath(const QString& name)
{
    return QStringLiteral(":/images/assets/%1.svg").arg(name);
}

QImage assetImage(const QString& name, const QSize& size)
{
    QImageReader reader(assetPath(name));
    if (!reader.canRead())
        return {};
    reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatio));
    return reader.read();
}
