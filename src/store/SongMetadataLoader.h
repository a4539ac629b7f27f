#pragma once

#include "store/SongMetadataCache.h"

#include <QUrl>

// Reads a song file's artist, album, genre, title and length; "unknown" for each tag the file
// does not give, "00:00" when it gives no length. Blocking; only songInfoModel::init calls it,
// through the metadata cache.
[[nodiscard]] SongMetadataCache::Entry loadSongMetadata(const QUrl& url);
