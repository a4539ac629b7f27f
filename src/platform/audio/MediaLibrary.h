#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <optional>

// One song of the device's music library.
struct MediaItem {
    std::optional<QString> title;
    QString artist;
    QString albumTitle;
    // Seconds.
    double playbackDuration = 0;
    // The file to export from; none for an item that has no file of its own.
    std::optional<QString> assetURL;
};
Q_DECLARE_METATYPE(MediaItem)

// The device's music library is the user's Music folder ($XDG_MUSIC_DIR).
namespace MediaLibrary {
[[nodiscard]] QString folderPath();
// Every readable file under `folder`, at any depth, whose extension is one of `extensions`, in
// path order. An item's title is its title tag, else its file name without the extension.
// Files that cannot be read are left out, as items kept only in the cloud are.
[[nodiscard]] QList<MediaItem> items(const QString& folder, const QSet<QString>& extensions);
} // namespace MediaLibrary
