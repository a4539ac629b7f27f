#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The fonts text is drawn with: the custom faces among the app's resources, found by their face
// names ("Montserrat-SemiBold"), and the system font with the text styles the screens use, which
// is the app's own text face (Montserrat at the nearest weight it ships). Sizes are in points,
// which are device-independent pixels here. Every face is registered with the font database when
// the object is made, which the app does before it makes its window: a face added later resets
// the font database while the render thread may still hold font engines of the faces in use, and
// such an engine freed on that thread leaves its FreeType face freed but still cached for the
// main thread, whose next text in that face then reads freed memory. Main thread only.
class Fonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont title3 READ title3 CONSTANT)
    Q_PROPERTY(QFont footnote READ footnote CONSTANT)
    Q_PROPERTY(QFont monospacedFootnote READ monospacedFootnote CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont caption2 READ caption2 CONSTANT)
public:
    static Fonts& shared();
    static Fonts* create(QQmlEngine*, QJSEngine*);

    // The face `name` at `size`; the system font at that size when no such face was loaded.
    [[nodiscard]] Q_INVOKABLE QFont custom(const QString& name, qreal size) const;
    // The app's text face nearest `weight`; the application font when the resources hold none.
    [[nodiscard]] Q_INVOKABLE QFont system(qreal size, int weight = QFont::Normal) const;

    [[nodiscard]] QFont title3() const { return system(20); }
    [[nodiscard]] QFont footnote() const { return system(13); }
    // The system's fixed-pitch face at the footnote size.
    [[nodiscard]] QFont monospacedFootnote() const;
    [[nodiscard]] QFont caption() const { return system(12); }
    [[nodiscard]] QFont caption2() const { return system(11); }

private:
    Fonts();

    struct Face {
        QString family;
        QFont::Weight weight;
        QFont::Style style;
    };
    // The face `name`; none when there is no such face or it was unreadable.
    const Face* face(const QString& name) const;
    static QFont font(const Face& face, qreal size);

    QHash<QString, Face> faces_;
};
