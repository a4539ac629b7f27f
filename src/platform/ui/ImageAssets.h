#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Named images among the app's resources, all SVG: its own assets ("Folder", "songImage-1") and
// its drawings of the system symbols it shows ("speaker.wave.2.fill"). Symbols are drawn in one
// colour, to be tinted where they are shown.
class ImageAssets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ImageAssets* create(QQmlEngine*, QJSEngine*);

    // No URL for an empty name.
    [[nodiscard]] Q_INVOKABLE static QUrl assetUrl(const QString& name);
    [[nodiscard]] Q_INVOKABLE static QUrl symbolUrl(const QString& name);
    [[nodiscard]] static QString assetPath(const QString& name);
    [[nodiscard]] static QString symbolPath(const QString& name);

    // The asset drawn to fit `size`, keeping its proportions; a null image when there is no asset
    // of that name.
    [[nodiscard]] static QImage image(const QString& name, const QSize& size);

private:
    ImageAssets() = default;
};
