#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Centred text that wraps is balanced: its lines share the width rather than leaving the last
// word of a sentence alone on a line.
class LineBalance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static LineBalance* create(QQmlEngine*, QJSEngine*) { return new LineBalance; }

    // The narrowest width, up to `width`, at which `text` (whose "\n" start new lines) wraps at
    // word boundaries into no more lines than at `width`, none of them wider than the width;
    // `width` itself when a word is wider than that.
    [[nodiscard]] Q_INVOKABLE static qreal width(const QString& text, const QFont& font, qreal width);

    struct Line {
        QString text;
        qreal width;
    };
    // The lines `text` wraps into at `width`, at word boundaries, as a text item lays them out.
    [[nodiscard]] static QList<Line> lines(const QString& text, const QFont& font, qreal width);

private:
    LineBalance() = default;
};
