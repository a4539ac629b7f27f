#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A capsule (a circle when its sides are equal) filled with `color` and softened by a Gaussian
// blur whose standard deviation is `blurRadius`, as blur and shadow radii are usually given: a
// glow, or the shadow of a capsule. The blur spills `reach` beyond the capsule on every side, so
// the item is the capsule grown by `reach`; its implicit size comes from the capsule's.
class BlurredCapsule : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal capsuleWidth READ capsuleWidth WRITE setCapsuleWidth NOTIFY capsuleWidthChanged)
    Q_PROPERTY(qreal capsuleHeight READ capsuleHeight WRITE setCapsuleHeight NOTIFY capsuleHeightChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    Q_PROPERTY(qreal reach READ reach NOTIFY blurRadiusChanged)
public:
    explicit BlurredCapsule(QQuickItem* parent = nullptr);

    [[nodiscard]] qreal capsuleWidth() const { return capsuleWidth_; }
    void setCapsuleWidth(qreal width);
    [[nodiscard]] qreal capsuleHeight() const { return capsuleHeight_; }
    void setCapsuleHeight(qreal height);
    [[nodiscard]] QColor color() const { return color_; }
    void setColor(const QColor& color);
    [[nodiscard]] qreal blurRadius() const { return blurRadius_; }
    void setBlurRadius(qreal radius);
    // Three standard deviations, past which the blur leaves nothing visible.
    [[nodiscard]] qreal reach() const { return 3 * blurRadius_; }

    // The capsule inset by `reach` in a frame of `size` points, blurred, at `pixelsPerPoint`.
    [[nodiscard]] static QImage render(QSizeF size, qreal blurRadius, const QColor& color, qreal pixelsPerPoint);

    void paint(QPainter* painter) override;

signals:
    void capsuleWidthChanged();
    void capsuleHeightChanged();
    void colorChanged();
    void blurRadiusChanged();

private:
    void updateImplicitSize();

    qreal capsuleWidth_ = 0;
    qreal capsuleHeight_ = 0;
    QColor color_ = Qt::black;
    qreal blurRadius_ = 0;
    QImage rendered_;
};
