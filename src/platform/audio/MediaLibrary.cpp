/*
 * Builds the song list of a music folder. The folder is walked at every depth, files are kept by
 * lower-cased extension and readability, and they are sorted by path. Each file is then opened
 * through MediaAsset, and its title, artist, album and duration fill one MediaItem.
 */
#include "platform/audio/MediaLibrary.h"

#include "platform/audio/MediaAsset.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {
std::optional<QString> firstText(const MediaAsset& asset, MediaAsset::CommonKey key)
{
    for (const auto& item : asset.commonMetadata()) {
        // Empty values are skipped, so a blank title tag falls through to a later title tag or,
        // failing that, to the file name.
        if (item.commonKey == key && item.stringValue && !item.stringValue->isEmpty())
            return item.stringValue;
    }
    return std::nullopt;
}

MediaItem itemOf(const QFileInfo& file)
{
    const MediaAsset asset(file.filePath());
    // completeBaseName drops only the last suffix: "Song.live.mp3" gives "Song.live".
    return { firstText(asset, MediaAsset::CommonKey::Title).value_or(file.completeBaseName()),
        firstText(asset, MediaAsset::CommonKey::Artist).value_or(QString()),
        firstText(asset, MediaAsset::CommonKey::AlbumName).value_or(QString()), asset.duration(), file.filePath() };
}
} // namespace

namespace MediaLibrary {
QString folderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

QList<MediaItem> items(const QString& folder, const QSet<QString>& extensions)
{
    QList<QFileInfo> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // The suffix is lower-cased, so "MP3" matches only if `extensions` holds "mp3".
        if (extensions.contains(file.suffix().toLower()) && file.isReadable())
            files.append(file);
    }
    // Sorting before any file is read makes the result's order the path order, whatever order the
    // iterator visits directories in.
    std::sort(
        files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) { return a.filePath() < b.filePath(); });
    QList<MediaItem> found;
    for (const QFileInfo& file : files)
        found.append(itemOf(file));
    return found;
}
} // namespace MediaLibrary
