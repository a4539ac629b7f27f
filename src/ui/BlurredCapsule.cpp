/*
 * Paints the blurred capsule. render draws the capsule as an alpha mask inset by three deviations,
 * blurs it with a separable Gaussian, and colours it through the mask. paint picks a pixel density
 * and reuses the stored render while its pixel size matches. Setters that change the look clear
 * the stored render.
 */
#include "ui/BlurredCapsule.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A blurred picture has no fine detail: a few pixels per standard deviation draw it faithfully,
// and the scene graph's smooth scaling does the rest.
constexpr qreal pixelsPerDeviation = 4;

// Blurs an 8-bit alpha image in place with a Gaussian of `sigma` pixels, one axis at a time.
void blurAlpha(QImage& mask, qreal sigma)
{
    // The kernel reaches three deviations: sigma 2 gives radius 6 and 13 weights, while sigma 0
    // gives radius 0 and leaves the mask as is.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    if (radius == 0)
        return;
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = static_cast<float>(std::exp(-i * i / (2 * sigma * sigma)));
    // Normalised to sum to one, so a solid area keeps its alpha.
    for (float& weight : kernel)
        weight /= sum;

    const int width = mask.width();
    const int height = mask.height();
    // The horizontal pass is kept in floats, so the vertical pass sums unrounded values.
    std::vector<float> rows(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            float value = 0;
            // Taps outside the image are skipped, so they count as zero alpha.
            for (int k = std::max(-radius, -x); k <= std::min(radius, width - 1 - x); ++k)
                value += kernel[k + radius] * line[x + k];
            rows[static_cast<size_t>(y) * width + x] = value;
        }
    }
    for (int y = 0; y < height; ++y) {
        uchar* line = mask.scanLine(y);
        for (int x = 0; x < width; ++x) {
            float value = 0;
            for (int k = std::max(-radius, -y); k <= std::min(radius, height - 1 - y); ++k)
                value += kernel[k + radius] * rows[static_cast<size_t>(y + k) * width + x];
            // Rounds the sum and clamps it back into 0 to 255.
            line[x] = static_cast<uchar>(std::clamp(std::lround(value), 0L, 255L));
        }
    }
}
QSize pixelSize(QSizeF size, qreal pixelsPerPoint)
{
    // Rounds up so the pixels cover the whole frame: 10.2 points at 2 pixels per point gives 21.
    return { static_cast<int>(std::ceil(size.width() * pixelsPerPoint)),
        static_cast<int>(std::ceil(size.height() * pixelsPerPoint)) };
}
} // namespace

BlurredCapsule::BlurredCapsule(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BlurredCapsule::setCapsuleWidth(qreal width)
{
    if (qFuzzyCompare(capsuleWidth_, width))
        return;
    capsuleWidth_ = width;
    emit capsuleWidthChanged();
    updateImplicitSize();
}

void BlurredCapsule::setCapsuleHeight(qreal height)
{
    if (qFuzzyCompare(capsuleHeight_, height))
        return;
    capsuleHeight_ = height;
    emit capsuleHeightChanged();
    updateImplicitSize();
}

void BlurredCapsule::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    emit colorChanged();
    // The size check in paint would not notice a new colour, so the stored render is cleared here.
    rendered_ = {};
    update();
}

void BlurredCapsule::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(blurRadius_, radius))
        return;
    blurRadius_ = radius;
    emit blurRadiusChanged();
    updateImplicitSize();
}

void BlurredCapsule::updateImplicitSize()
{
    // The item grows by reach on each side: a 40 by 20 capsule with blurRadius 2 gets 52 by 32.
    setImplicitSize(capsuleWidth_ + 2 * reach(), capsuleHeight_ + 2 * reach());
    rendered_ = {};
    update();
}

QImage BlurredCapsule::render(QSizeF size, qreal blurRadius, const QColor& color, qreal pixelsPerPoint)
{
    const QSize pixels = pixelSize(size, pixelsPerPoint);
    // A frame with no pixels gives a null image.
    if (pixels.isEmpty())
        return {};
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    const qreal reach = 3 * blurRadius;
    // Inset by reach, so at its implicit size the item holds a capsule of exactly capsuleWidth by
    // capsuleHeight.
    const QRectF capsule = QRectF(QPointF(), size).adjusted(reach, reach, -reach, -reach);
    // A frame no wider or taller than twice the reach leaves the mask empty.
    if (!capsule.isEmpty()) {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelsPerPoint, pixelsPerPoint);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Half the shorter side rounds the ends fully, which gives a circle when the sides are
        // equal.
        const qreal cornerRadius = std::min(capsule.width(), capsule.height()) / 2;
        painter.drawRoundedRect(capsule, cornerRadius, cornerRadius);
    }
    // The deviation in points becomes pixels at the chosen density.
    blurAlpha(mask, blurRadius * pixelsPerPoint);

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPainter painter(&image);
    // DestinationIn keeps the colour only where the mask has alpha, scaled by that alpha.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return image;
}

void BlurredCapsule::paint(QPainter* painter)
{
    const QRectF bounds = boundingRect();
    const QTransform toDevice = painter->deviceTransform();
    // The transform's horizontal scale, at least 1: a 2x screen gives 2.
    qreal pixelsPerPoint = std::max(std::hypot(toDevice.m11(), toDevice.m12()), 1.0);
    if (blurRadius_ > 0)
        pixelsPerPoint = std::min(pixelsPerPoint, pixelsPerDeviation / blurRadius_);
    // Drawn again only when the look changed (the setters drop it) or the frame did.
    if (rendered_.size() != pixelSize(bounds.size(), pixelsPerPoint))
        rendered_ = render(bounds.size(), blurRadius_, color_, pixelsPerPoint);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(bounds, rendered_);
}
