#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSvgRenderer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

// A picture, resizable: either an SVG `source` or a raster `image` (the image wins when both are
// set). It keeps its proportions and fits inside or fills its bounds (`contentMode`), is drawn
// flat in `tint` (its alpha only) when a tint is set, shading down to `tintEnd` at its foot when
// that is set too, and is clipped to its bounds with corners of `radius`. Its implicit size is the picture's natural
// size.
class ImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(ContentMode contentMode READ contentMode WRITE setContentMode NOTIFY contentModeChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint RESET resetTint NOTIFY tintChanged)
    Q_PROPERTY(QColor tintEnd READ tintEnd WRITE setTintEnd NOTIFY tintEndChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    enum class ContentMode { Fit, Fill };
    Q_ENUM(ContentMode)

    explicit ImageView(QQuickItem* parent = nullptr);

    [[nodiscard]] QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    [[nodiscard]] QImage image() const { return image_; }
    void setImage(const QImage& image);
    [[nodiscard]] ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    [[nodiscard]] QColor tint() const { return tint_; }
    void setTint(const QColor& tint);
    void resetTint() { setTint(QColor()); }
    [[nodiscard]] QColor tintEnd() const { return tintEnd_; }
    void setTintEnd(const QColor& tint);
    [[nodiscard]] qreal radius() const { return radius_; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void imageChanged();
    void contentModeChanged();
    void tintChanged();
    void tintEndChanged();
    void radiusChanged();

private:
    [[nodiscard]] QSizeF naturalSize() const;
    void contentChanged();

    QUrl source_;
    std::unique_ptr<QSvgRenderer> svg_;
    QImage image_;
    ContentMode contentMode_ = ContentMode::Fit;
    QColor tint_;
    QColor tintEnd_;
    qreal radius_ = 0;
};
