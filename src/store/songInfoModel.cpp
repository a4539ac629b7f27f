/*
 * Builds song records from a path. The shorter init overloads fetch the file's attributes and get
 * its metadata through the shared cache, which loads it on a miss. The three-argument init then
 * assembles the record from the path, the attributes and the entry. Size and date are formatted on
 * demand, and read "unknown" when the attributes were missing.
 */
#include "store/songInfoModel.h"

#include "platform/core/ByteCountFormatter.h"
#include "store/FileIdentityKey.h"
#include "store/SongDateFormatter.h"
#include "store/SongMetadataLoader.h"

songInfoModel songInfoModel::init(const QString& path)
{
    return init(path, FileAttributes::ofItem(path));
}

songInfoModel songInfoModel::init(const QString& path, const std::optional<FileAttributes>& attributes)
{
    // When the attributes give no identity, the cache runs the loader and keeps nothing.
    return init(path, attributes, SongMetadataCache::shared().entry(path, FileIdentity::of(attributes), [&path] {
        return loadSongMetadata(path);
    }));
}

songInfoModel songInfoModel::init(
    const QString& path, const std::optional<FileAttributes>& attributes, const SongMetadataCache::Entry& entry)
{
    songInfoModel song;
    song.songLink = path;
    // lastIndexOf gives -1 when there is no "/", so the whole path becomes the title; "a/b.mp3"
    // gives "b.mp3".
    song.songTitle = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (attributes) {
        song.byteCount = attributes->size;
        song.creationDate = attributes->creationDate;
    }
    song.artist = entry.artist;
    song.album = entry.album;
    song.genre = entry.genre;
    song.name = entry.name;
    song.songLength = entry.length;
    return song;
}

QString songInfoModel::songSize() const
{
    return byteCount ? ByteCountFormatter::fileSizeText(*byteCount) : QStringLiteral("unknown");
}

QString songInfoModel::date() const
{
    return creationDate ? songDateFormatter().string(*creationDate) : QStringLiteral("unknown");
}

std::optional<qsizetype> indexOfSong(const QList<songInfoModel>& list, const std::optional<QString>& link)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        // An empty `link` equals no song's link, so it always yields none.
        if (list.at(i).songLink == link)
            return i;
    }
    return std::nullopt;
}
