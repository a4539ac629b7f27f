/*
 * Makes the two kinds of row artwork, with one string holding either the song's path or the asset
 * name.
 */
#include "ui/RowArtwork.h"

RowArtwork RowArtwork::song(const QString& path)
{
    RowArtwork artwork;
    artwork.isSong_ = true;
    artwork.value_ = path;
    return artwork;
}

RowArtwork RowArtwork::asset(const QString& name, const QColor& tint)
{
    RowArtwork artwork;
    artwork.value_ = name;
    artwork.tint_ = tint;
    return artwork;
}
