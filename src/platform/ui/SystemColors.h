/*
 * Gives QML a singleton of fixed colours as constant properties; each value is set at construction
 * and cannot change, and create hands the engine a new instance.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The platform's named colours that screens use, in their light appearance.
class SystemColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor label MEMBER label CONSTANT)
    Q_PROPERTY(QColor secondaryLabel MEMBER secondaryLabel CONSTANT)
    Q_PROPERTY(QColor systemBackground MEMBER systemBackground CONSTANT)
    Q_PROPERTY(QColor secondarySystemBackground MEMBER secondarySystemBackground CONSTANT)
    Q_PROPERTY(QColor systemGroupedBackground MEMBER systemGroupedBackground CONSTANT)
    Q_PROPERTY(QColor secondarySystemGroupedBackground MEMBER secondarySystemGroupedBackground CONSTANT)
    Q_PROPERTY(QColor separator MEMBER separator CONSTANT)
    Q_PROPERTY(QColor tertiarySystemFill MEMBER tertiarySystemFill CONSTANT)
    Q_PROPERTY(QColor systemGray2 MEMBER systemGray2 CONSTANT)
    Q_PROPERTY(QColor blue MEMBER blue CONSTANT)
    Q_PROPERTY(QColor red MEMBER red CONSTANT)
    Q_PROPERTY(QColor orange MEMBER orange CONSTANT)
    Q_PROPERTY(QColor yellow MEMBER yellow CONSTANT)
    Q_PROPERTY(QColor pink MEMBER pink CONSTANT)
public:
    // The constructor is private, so this is the one way shown to make an instance.
    static SystemColors* create(QQmlEngine*, QJSEngine*) { return new SystemColors; }

    const QColor label = QColor(0, 0, 0);
    // The fourth argument is alpha: 153 of 255 is 60% opacity, so the background shows through the
    // text.
    const QColor secondaryLabel = QColor(60, 60, 67, 153);
    const QColor systemBackground = QColor(255, 255, 255);
    // This value matches systemGroupedBackground, and systemBackground matches
    // secondarySystemGroupedBackground, but each is a separate field: changing one leaves its twin
    // as it was.
    const QColor secondarySystemBackground = QColor(242, 242, 247);
    const QColor systemGroupedBackground = QColor(242, 242, 247);
    const QColor secondarySystemGroupedBackground = QColor(255, 255, 255);
    // Alpha 74 of 255, about 29% opacity.
    const QColor separator = QColor(60, 60, 67, 74);
    // Alpha 31 of 255, about 12% opacity.
    const QColor tertiarySystemFill = QColor(118, 118, 128, 31);
    const QColor systemGray2 = QColor(174, 174, 178);
    // The platform's default tint: back buttons and alert buttons.
    const QColor blue = QColor(0, 122, 255);
    const QColor red = QColor(255, 59, 48);
    const QColor orange = QColor(255, 149, 0);
    const QColor yellow = QColor(255, 204, 0);
    const QColor pink = QColor(255, 45, 85);

private:
    SystemColors() = default;
};
