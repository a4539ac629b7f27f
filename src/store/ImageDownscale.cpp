/*
 * Shrinks an image in proportion, with smooth scaling.
 */
#include "store/ImageDownscale.h"

#include <algorithm>
#include <cmath>

QImage downscaled(const QImage& image, double maxSide)
{
    const double longer = std::max(image.width(), image.height());
    // A zero-sized image returns here, before any division. 1200×300 at 600 gives factor 0.5 and
    // 600×150, and each side is kept at least 1 pixel.
    if (longer <= maxSide || longer <= 0)
        return image;
    const double factor = maxSide / longer;
    const QSize target(std::max(1, static_cast<int>(std::lround(image.width() * factor))),
        std::max(1, static_cast<int>(std::lround(image.height() * factor))));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
