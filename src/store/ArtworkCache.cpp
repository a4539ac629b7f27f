#include "store/ArtworkCache.h"

#include "platform/FileAttributes.h"
#include "store/FileIdentityKey.h"

ArtworkCache::ArtworkCache(qsizetype countLimit)
    : cache_(countLimit)
{ }

std::optional<QImage> ArtworkCache::objectForFile(const QString& path)
{
    return object(fileIdentityKey(path, FileAttributes::ofItem(path)));
}

std::optional<QImage> ArtworkCache::object(const QString& identityKey)
{
    QMutexLocker lock(&mutex_);
    if (const QImage* image = cache_.object(identityKey))
        return *image;
    return std::nullopt;
}

void ArtworkCache::setObject(const QImage& image, const QString& identityKey)
{
    QMutexLocker lock(&mutex_);
    cache_.insert(identityKey, new QImage(image));
}

qsizetype ArtworkCache::count()
{
    QMutexLocker lock(&mutex_);
    return cache_.count();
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
