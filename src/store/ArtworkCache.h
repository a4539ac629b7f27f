#pragma once

#include "store/LockedCache.h"

#include <QImage>
#include <QString>

#include <optional>

// Song artwork kept in memory for the life of the process, by song file. An entry holds only for
// the file's current size and modification time, so a song written again shows its new cover.
// Keys are fileIdentityKey()s: the file as it was when the key was taken. Any thread.
class ArtworkCache : public LockedCache<QString, QImage> {
public:
    using LockedCache::LockedCache;

    // The image kept for the file at `path` as it is now, without loading anything.
    [[nodiscard]] std::optional<QImage> objectForFile(const QString& path);
};

// Full-size artwork, at most 600 pixels on the longer side: 300 songs.
[[nodiscard]] ArtworkCache& artworkCache();
// Thumbnails, at most 120 pixels on the longer side: 500 songs.
[[nodiscard]] ArtworkCache& thumbnailCache();
