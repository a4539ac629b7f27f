#pragma once

#include <QObject>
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
    [[nodiscard]] static QString symbolPath(const QString& name);

private:
    ImageAssets() = default;
};
