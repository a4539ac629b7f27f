#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// Where Now Playing takes a song's artwork from: the in-memory artwork cache, read at once on
// the main thread, and the artwork loader, run on a worker thread. Both are keyed by the song's
// full path.
struct NowPlayingArtwork {
    std::function<std::optional<QImage>(const QString& path)> cached;
    std::function<QImage(const QString& path)> load;
};

// The store's caches and loader; tests replace them as a whole before playback starts.
NowPlayingArtwork& nowPlayingArtwork();
