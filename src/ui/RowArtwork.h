#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The artwork of a row: a song's embedded artwork (by the song's full path), or a named image
// asset, drawn flat in `tint` when one is given. A value: QML holds it as `rowArtwork` and makes
// it with RowArtwork.song(path) or RowArtwork.asset(name[, tint]).
class RowArtwork {
    Q_GADGET
    QML_VALUE_TYPE(rowArtwork)
    Q_PROPERTY(bool isSong READ isSong CONSTANT)
    Q_PROPERTY(QString songLink READ songLink CONSTANT)
    Q_PROPERTY(QString assetName READ assetName CONSTANT)
    Q_PROPERTY(QColor tint READ tint CONSTANT)
    Q_PROPERTY(bool hasTint READ hasTint CONSTANT)
public:
    RowArtwork() = default;

    [[nodiscard]] static RowArtwork song(const QString& path);
    // An invalid `tint` keeps the asset's own colours.
    [[nodiscard]] static RowArtwork asset(const QString& name, const QColor& tint = QColor());

    [[nodiscard]] bool isSong() const { return isSong_; }
    [[nodiscard]] QString songLink() const { return isSong_ ? value_ : QString(); }
    [[nodiscard]] QString assetName() const { return isSong_ ? QString() : value_; }
    [[nodiscard]] QColor tint() const { return tint_; }
    [[nodiscard]] bool hasTint() const { return tint_.isValid(); }

    friend bool operator==(const RowArtwork&, const RowArtwork&) = default;

private:
    bool isSong_ = false;
    QString value_;
    QColor tint_;
};

// Makes RowArtwork values in QML: RowArtwork.song(path), RowArtwork.asset(name, tint).
class RowArtworkFactory : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(RowArtwork)
    QML_SINGLETON
public:
    static RowArtworkFactory* create(QQmlEngine*, QJSEngine*) { return new RowArtworkFactory; }

    [[nodiscard]] Q_INVOKABLE RowArtwork song(const QString& path) const { return RowArtwork::song(path); }
    [[nodiscard]] Q_INVOKABLE RowArtwork asset(const QString& name, const QColor& tint = QColor()) const
    {
        return RowArtwork::asset(name, tint);
    }

private:
    RowArtworkFactory() = default;
};
