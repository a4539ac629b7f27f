#include "platform/ui/ImageAssets.h"

#include <QImageReader>
#include <QQmlEngine>

ImageAssets* ImageAssets::create(QQmlEngine*, QJSEngine*)
{
    return new ImageAssets;
}

QString ImageAssets::assetPath(const QString& name)
{
    return QStringLiteral(":/images/assets/%1.svg").arg(name);
}

QString ImageAssets::symbolPath(const QString& name)
{
    return QStringLiteral(":/images/symbols/%1.svg").arg(name);
}

QUrl ImageAssets::assetUrl(const QString& name)
{
    return name.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + assetPath(name));
}

QUrl ImageAssets::symbolUrl(const QString& name)
{
    return name.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + symbolPath(name));
}

QImage ImageAssets::image(const QString& name, const QSize& size)
{
    QImageReader reader(assetPath(name));
    if (!reader.canRead())
        return {};
    reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatio));
    return reader.read();
}
