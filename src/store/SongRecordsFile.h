#pragma once

#include "store/SongMetadataCache.h"

#include <QList>
#include <QString>

#include <optional>

// The file that keeps the song records between launches. It is only a cache: anything it cannot
// vouch for (damaged, cut short, another program's, another version's) reads as no file, and the
// records are built again from the songs.
namespace SongRecordsFile {
// The records in the file; none when it is missing or cannot be used.
[[nodiscard]] std::optional<QList<SongMetadataCache::Record>> read(const QString& path);
// Writes a new file beside the old one and renames it over it, so that a reader finds the old
// records or the new ones, never part of either. False when it could not be written; nothing is
// left behind.
bool write(const QString& path, const QList<SongMetadataCache::Record>& records);
} // namespace SongRecordsFile
