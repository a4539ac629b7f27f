/*
 * Empties the artwork, thumbnail and song metadata caches and assigns a fresh store-based artwork
 * source over the shared one.
 */
#include "support/ProcessState.h"

#include "store/ArtworkCache.h"
#include "store/ArtworkSource.h"
#include "store/SongMetadataCache.h"

void resetProcessState()
{
    artworkCache().removeAll();
    thumbnailCache().removeAll();
    SongMetadataCache::shared().removeAll();
    ArtworkSource::shared() = ArtworkSource::fromStore();
}
