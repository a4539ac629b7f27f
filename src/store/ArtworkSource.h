#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// Where song rows and Now Playing take artwork from: the artwork and thumbnail caches and their
// loaders, keyed by the song's full path. The app uses the store's; tests install their own.
struct ArtworkSource {
    // Main thread, never loads: the cached thumbnail (or full-size artwork) of the song file.
    std::function<std::optional<QImage>(const QString& songLink, bool thumbnail)> cached;
    // A worker thread: the song's thumbnail (or full-size artwork), loaded and cached; never null.
    std::function<QImage(const QString& songLink, bool thumbnail)> load;
    // What is shown until a song's artwork is there.
    std::function<QImage()> placeholder;

    // The one the app uses, made from the store's on first use.
    static ArtworkSource& shared();
    // The store's caches and loaders.
    static ArtworkSource fromStore();
    // The store's placeholder drawing, "songImage-1", at its full cached size.
    static QImage placeholderImage();
};
