/*
 * Builds the app's shared ArtworkSource from the store: lookups that never load, blocking loaders,
 * and the placeholder. The flag picks the thumbnail or the full-size path each time.
 */
#include "store/ArtworkSource.h"

#include "store/ArtworkCache.h"
#include "store/ArtworkImages.h"

QImage ArtworkSource::placeholderImage()
{
    return artworkPlaceholder();
}

ArtworkSource& ArtworkSource::shared()
{
    // Made once, on the first call; later calls return the same object.
    static ArtworkSource source = fromStore();
    return source;
}

ArtworkSource ArtworkSource::fromStore()
{
    return {
        [](const QString& songLink, bool thumbnail) {
            return (thumbnail ? thumbnailCache() : artworkCache()).objectForFile(songLink);
        },
        [](const QString& songLink, bool thumbnail) {
            return thumbnail ? thumbnailImage(songLink) : artworkImage(songLink);
        },
        &placeholderImage,
    };
}
