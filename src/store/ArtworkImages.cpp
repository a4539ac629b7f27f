#include "store/ArtworkImages.h"

#include "platform/audio/MediaAsset.h"
#include "platform/core/AssetImages.h"
#include "platform/core/FileAttributes.h"
#include "store/ArtworkCache.h"
#include "store/FileIdentityKey.h"
#include "store/ImageDownscale.h"

namespace {
constexpr double artworkMaxSide = 600;
constexpr double thumbnailMaxSide = 120;

bool isPlaceholder(const QImage& image)
{
    return image.cacheKey() == artworkPlaceholder().cacheKey();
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
    for (const QByteArray& picture : MediaAsset::attachedPictures(path)) {
        const QImage image = QImage::fromData(picture);
        if (!image.isNull())
            return downscaled(image, artworkMaxSide);
    }
    return artworkPlaceholder();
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
        const QImage artwork = artworkImage(path, key);
        return isPlaceholder(artwork) ? artwork : downscaled(artwork, thumbnailMaxSide);
    });
}
