/*
 * Looks up song artwork by the file's current identity key, and holds two process-wide caches, one
 * per image size, each made on first use.
 */
#include "store/ArtworkCache.h"

#include "platform/core/FileAttributes.h"
#include "store/FileIdentityKey.h"

std::optional<QImage> ArtworkCache::objectForFile(const QString& path)
{
    return object(fileIdentityKey(path, FileAttributes::ofItem(path)));
}

ArtworkCache& artworkCache()
{
    static ArtworkCache cache(300);
    return cache;
}

ArtworkCache& thumbnailCache()
{
    static ArtworkCache cache(500);
    return cache;
}
