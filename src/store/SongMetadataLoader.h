#pragma once

#include "store/SongMetadataCache.h"

#include <QString>

// Reads the artist, album, genre, title and length of the song file at `path` (a full path);
// "unknown" for each tag the file does not give, "00:00" when it gives no length. Blocking, and
// safe on several threads at once (each read has FFmpeg state of its own); only songInfoModel::init
// and songInfoModelsOf call it, for the files the metadata cache does not hold.
[[nodiscard]] SongMetadataCache::Entry loadSongMetadata(const QString& path);
