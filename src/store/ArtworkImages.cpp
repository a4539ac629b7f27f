#include "store/ArtworkImages.h"

#include "platform/audio/MediaAsset.h"
#include "platform/core/AssetImages.h"
#include "platform/core/FileAttributes.h"
#include "store/ArtworkCache.h"
#include "store/FileIdentityKey.h"
#include "store/ImageDownscale.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr double artworkMaxSide = 600;
constexpr double thumbnailMaxSide = 120;

bool isPlaceholder(const QImage& image)
{
    return image.cacheKey() == artworkPlaceholder().cacheKey();
}

// `picture` decoded at no more than `maxSide` pixels on its longer side; a JPEG is decoded
// straight at a fraction of its size. None when it does not decode.
std::optional<QImage> decodedPicture(const QByteArray& picture, double maxSide)
{
    QBuffer buffer;
    buffer.setData(picture);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const double longer = std::max(size.width(), size.height());
    if (longer > maxSide) {
        const double factor = maxSide / longer;
        reader.setScaledSize(QSize(std::max(1, static_cast<int>(std::lround(size.width() * factor))),
            std::max(1, static_cast<int>(std::lround(size.height() * factor)))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // In the format downscaled() gives a reduced image.
    return longer > maxSide ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
}

// The first attached picture of the file that decodes, at no more than `maxSide` pixels.
std::optional<QImage> embeddedPicture(const QString& path, double maxSide)
{
    for (const QByteArray& picture : MediaAsset::attachedPictures(path)) {
        if (auto image = decodedPicture(picture, maxSide))
            return image;
    }
    return std::nullopt;
}

// The artwork of the file `key` names, from the cache or read from `path`.
QImage artworkImage(const QString& path, const QString& key)
{
    return artworkCache().entry(key, [&] { return loadEmbeddedArtwork(path); });
}
} // namespace

const QImage& artworkPlaceholder()
{
    static const QImage placeholder = assetImage(QStringLiteral("songImage-1"), QSize(600, 600));
    return placeholder;
}

QImage loadEmbeddedArtwork(const QString& path)
{
    return embeddedPicture(path, artworkMaxSide).value_or(artworkPlaceholder());
}

QImage artworkImage(const QString& path)
{
    if (path.isEmpty())
        return artworkPlaceholder();
    // The key is taken before reading, so a file replaced meanwhile is read again next time.
    return artworkImage(path, fileIdentityKey(path, FileAttributes::ofItem(path)));
}

QImage thumbnailImage(const QString& path)
{
    if (path.isEmpty())
        return artworkPlaceholder();
    const QString key = fileIdentityKey(path, FileAttributes::ofItem(path));
    return thumbnailCache().entry(key, [&] {
        if (const auto artwork = artworkCache().object(key))
            return isPlaceholder(*artwork) ? *artwork : downscaled(*artwork, thumbnailMaxSide);
        // Read at the thumbnail's size, and not kept as artwork: the rows of a list would otherwise
        // hold their covers at full size, each some twenty-five times its thumbnail.
        if (auto thumbnail = embeddedPicture(path, thumbnailMaxSide))
            return *std::move(thumbnail);
        artworkCache().insert(key, artworkPlaceholder());
        return artworkPlaceholder();
    });
}
