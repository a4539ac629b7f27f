#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <optional>

// Song artwork kept in memory for the life of the process, by song file. An entry holds only for
// the file's current size and modification time, so a song written again shows its new cover.
// Any thread.
class ArtworkCache {
public:
    explicit ArtworkCache(qsizetype countLimit);

    // The image kept for the file at `path` as it is now, without loading anything.
    [[nodiscard]] std::optional<QImage> objectForFile(const QString& path);
    // Keys are fileIdentityKey()s: the file as it was when the key was taken.
    [[nodiscard]] std::optional<QImage> object(const QString& identityKey);
    void setObject(const QImage& image, const QString& identityKey);

    [[nodiscard]] qsizetype count();

private:
    QMutex mutex_;
    QCache<QString, QImage> cache_;
};

// Full-size artwork, at most 600 pixels on the longer side: 300 songs.
[[nodiscard]] ArtworkCache& artworkCache();
// Thumbnails, at most 120 pixels on the longer side: 500 songs.
[[nodiscard]] ArtworkCache& thumbnailCache();
