#pragma once

#include "store/SongMetadataCache.h"

#include <QString>

// Reads the artist, album, genre, title and length of the song file at `path` (a full path);
// "unknown" for each tag the file does not give, "00:00" when it gives no length. Blocking; only songInfoModel::init
// calls it, through the metadata cache.
[[nodiscard]] SongMetadataCache::Entry loadSongMetadata(const QString& path);
