/*
 * Exposes the banner and interstitial ad unit identifiers to QML as a singleton with constant
 * properties, each read from BuildSettings when asked for.
 */
#pragma once

#include "platform/core/BuildSettings.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The app's ad unit identifiers, for the screens that place ads.
class AdUnitIDs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString banner READ banner CONSTANT)
    Q_PROPERTY(QString interstitial READ interstitial CONSTANT)
public:
    // The QML engine calls this to make the singleton; the private constructor leaves it as the
    // only way in.
    static AdUnitIDs* create(QQmlEngine*, QJSEngine*) { return new AdUnitIDs; }

    [[nodiscard]] static QString banner() { return BuildSettings::bannerAdUnitID(); }
    [[nodiscard]] static QString interstitial() { return BuildSettings::interstitialAdUnitID(); }

private:
    AdUnitIDs() = default;
};
