#pragma once

#include <QImage>
#include <QString>

// The image shown for a song without artwork: the app's "songImage-1" drawing at 600 pixels, or an
// empty image when the resource is missing. Always the same image (same cacheKey()).
[[nodiscard]] const QImage& artworkPlaceholder();

// The artwork and thumbnail of a song file, from the caches or else read from the file and kept.
// Never null: a file without artwork gives the placeholder (kept too, so it is not read again).
// Blocking: callers run them off the main thread. Any thread.
[[nodiscard]] QImage artworkImage(const QString& path);
[[nodiscard]] QImage thumbnailImage(const QString& path);

// The first attached picture of the file that decodes as an image, reduced to 600 pixels on the
// longer side; the placeholder when none does.
[[nodiscard]] QImage loadEmbeddedArtwork(const QString& path);
