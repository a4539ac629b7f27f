/*
 * Builds the shared artwork sources once, on the first call: cached reads from the artwork cache,
 * and load goes through artworkImage.
 */
#include "playback/NowPlayingArtwork.h"

#include "store/ArtworkCache.h"
#include "store/ArtworkImages.h"

NowPlayingArtwork& nowPlayingArtwork()
{
    static NowPlayingArtwork artwork {
        [](const QString& path) { return artworkCache().objectForFile(path); },
        [](const QString& path) { return artworkImage(path); },
    };
    return artwork;
}
