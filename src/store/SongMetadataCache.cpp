#include "store/SongMetadataCache.h"

SongMetadataCache& SongMetadataCache::shared()
{
    static SongMetadataCache cache;
    return cache;
}

SongMetadataCache::SongMetadataCache()
    : cache_(countLimit)
{ }

SongMetadataCache::Entry SongMetadataCache::entry(const QString& key, const std::function<Entry()>& loader)
{
    {
        QMutexLocker lock(&mutex_);
        if (const Entry* cached = cache_.object(key))
            return *cached;
    }
    Entry loaded = loader();
    QMutexLocker lock(&mutex_);
    cache_.insert(key, new Entry(loaded));
    return loaded;
}
