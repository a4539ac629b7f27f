/*
 * Draws an SVG or raster picture. A new source loads an SVG renderer, and a change of source or
 * image resets the implicit size to the picture's natural size. paint scales the picture to fit or
 * fill the bounds, centred, into an offscreen layer at device resolution. It tints the layer
 * there, then draws it clipped to rounded corners.
 */
#include "ui/ImageView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
QString localPath(const QUrl& url)
{
    // A qrc URL becomes a resource path: qrc:/icons/x.svg gives :/icons/x.svg.
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    // Other non-local URLs are passed on as their text.
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}
} // namespace

ImageView::ImageView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ImageView::setSource(const QUrl& source)
{
    if (source_ == source)
        return;
    source_ = source;
    // The old renderer is dropped first, so a source that fails to load leaves no SVG rather than
    // the previous one.
    svg_.reset();
    if (!source.isEmpty()) {
        auto svg = std::make_unique<QSvgRenderer>(localPath(source));
        if (svg->isValid())
            svg_ = std::move(svg);
        else
            qWarning("No picture at %s", qPrintable(source.toString()));
    }
    emit sourceChanged();
    contentChanged();
}

void ImageView::setImage(const QImage& image)
{
    if (image_ == image)
        return;
    image_ = image;
    emit imageChanged();
    contentChanged();
}

void ImageView::contentChanged()
{
    const QSizeF natural = naturalSize();
    setImplicitSize(natural.width(), natural.height());
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (contentMode_ == mode)
        return;
    contentMode_ = mode;
    emit contentModeChanged();
    update();
}

void ImageView::setTint(const QColor& tint)
{
    if (tint_ == tint)
        return;
    tint_ = tint;
    emit tintChanged();
    update();
}

void ImageView::setTintEnd(const QColor& tint)
{
    if (tintEnd_ == tint)
        return;
    tintEnd_ = tint;
    emit tintEndChanged();
    update();
}

void ImageView::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius_, radius))
        return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

QSizeF ImageView::naturalSize() const
{
    // The size is device-independent: a 200-pixel image at ratio 2 reports 100.
    if (!image_.isNull())
        return image_.deviceIndependentSize();
    if (svg_)
        return svg_->viewBoxF().size();
    return {};
}

void ImageView::paint(QPainter* painter)
{
    const QSizeF natural = naturalSize();
    const QRectF bounds = boundingRect();
    // With a non-empty natural size there is an image or a renderer, so the drawing below always
    // has something to draw.
    if (natural.isEmpty() || bounds.isEmpty())
        return;

    // Fill overflows the bounds: a 100 by 50 picture in 80 by 80 becomes 160 by 80 with Fill and
    // 80 by 40 with Fit.
    const QSizeF drawn = natural.scaled(
        bounds.size(), contentMode_ == ContentMode::Fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(bounds.center() - QPointF(drawn.width(), drawn.height()) / 2, drawn);

    // Drawn into a layer of its own so that a tint colours the picture and nothing beneath it.
    // As fine as the painter draws: item scale and device pixel ratio come through its transform.
    const QTransform toDevice = painter->deviceTransform();
    const qreal ratio = std::max(std::hypot(toDevice.m11(), toDevice.m12()), 1.0);
    // The layer has the bounds' size, so a Fill overflow is cut off at its edges.
    QImage layer((bounds.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter content(&layer);
        content.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (!image_.isNull())
            content.drawImage(target, image_);
        else
            svg_->render(&content, target);
        if (tint_.isValid()) {
            // SourceIn keeps the picture's alpha and replaces its colour, so only drawn pixels
            // take the tint.
            content.setCompositionMode(QPainter::CompositionMode_SourceIn);
            if (tintEnd_.isValid()) {
                // The gradient spans the picture's height rather than the bounds, so tintEnd lands
                // at the picture's foot.
                QLinearGradient shade(target.topLeft(), target.bottomLeft());
                shade.setColorAt(0, tint_);
                shade.setColorAt(1, tintEnd_);
                content.fillRect(bounds, shade);
            } else {
                content.fillRect(bounds, tint_);
            }
        }
    }

    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, radius_, radius_);
        // The corners round the item's bounds, not the picture's rectangle.
        painter->setClipPath(clip);
    }
    painter->drawImage(bounds, layer);
}
