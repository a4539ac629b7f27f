/*
 * Turns image names into resource paths and qrc URLs; create gives QML an instance, though every
 * lookup is static.
 */
#include "platform/ui/ImageAssets.h"

#include "platform/core/AssetImages.h"

#include <QQmlEngine>

ImageAssets* ImageAssets::create(QQmlEngine*, QJSEngine*)
{
    return new ImageAssets;
}

QString ImageAssets::symbolPath(const QString& name)
{
    // "speaker.wave.2.fill" gives ":/images/symbols/speaker.wave.2.fill.svg".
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
