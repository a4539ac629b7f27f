#include "playback/NowPlayingArtwork.h"

NowPlayingArtwork& nowPlayingArtwork()
{
    static NowPlayingArtwork artwork {
        [](const QString&) { return std::optional<QImage>(); },
        [](const QString&) { return QImage(); },
    };
    return artwork;
}
