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
    return cache_.entry(key, loader);
}

void SongMetadataCache::removeAll()
{
    cache_.removeAll();
}
