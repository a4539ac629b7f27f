#pragma once

#include "platform/core/FileAttributes.h"
#include "store/SongMetadataCache.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// A song of the library: one audio file in the store. Made only by init(path), after which every
// field holds a value, "unknown" where the file gives nothing. Copies are cheap (shared strings).
class songInfoModel {
    Q_GADGET
    Q_PROPERTY(QString songTitle READ songTitleText CONSTANT)
    Q_PROPERTY(QString songSize READ songSize CONSTANT)
    Q_PROPERTY(QString songLength READ songLengthText CONSTANT)
    Q_PROPERTY(QString songLink READ songLinkText CONSTANT)
    Q_PROPERTY(QString artist READ artistText CONSTANT)
    Q_PROPERTY(QString album READ albumText CONSTANT)
    Q_PROPERTY(QString genre READ genreText CONSTANT)
    Q_PROPERTY(QString date READ date CONSTANT)
    Q_PROPERTY(QString name READ nameText CONSTANT)

public:
    // The record of the file at `path` (a full path). Reads the file's attributes, and its
    // metadata unless the shared metadata cache holds them for this very file as it is now.
    // Blocking: callers run it off the main thread.
    [[nodiscard]] static songInfoModel init(const QString& path);
    // The same with the file's attributes just read by the caller (a scan that reads them with
    // its listing).
    [[nodiscard]] static songInfoModel init(const QString& path, const std::optional<FileAttributes>& attributes);
    // The same with the file's metadata also given: a scan that reads many files at once
    // (songInfoModelsOf).
    [[nodiscard]] static songInfoModel init(
        const QString& path, const std::optional<FileAttributes>& attributes, const SongMetadataCache::Entry& entry);

    // The file name with its extension: the song's key in the database and in selections.
    std::optional<QString> songTitle;
    std::optional<QString> songLength;
    // The full path: the song's identity in lists and playback.
    std::optional<QString> songLink;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> genre;
    // The file's size in bytes, and its creation date, which date sorting goes by.
    std::optional<quint64> byteCount;
    std::optional<QDateTime> creationDate;
    // The title from the file's metadata.
    std::optional<QString> name;

    // The size and the creation date as the user reads them, "unknown" without one. Made when
    // asked for: a scan makes thousands of records, and only the few rows shown need the texts.
    [[nodiscard]] QString songSize() const;
    [[nodiscard]] QString date() const;

private:
    songInfoModel() = default;

    [[nodiscard]] QString songTitleText() const { return songTitle.value_or(QString()); }
    [[nodiscard]] QString songLengthText() const { return songLength.value_or(QString()); }
    [[nodiscard]] QString songLinkText() const { return songLink.value_or(QString()); }
    [[nodiscard]] QString artistText() const { return artist.value_or(QString()); }
    [[nodiscard]] QString albumText() const { return album.value_or(QString()); }
    [[nodiscard]] QString genreText() const { return genre.value_or(QString()); }
    [[nodiscard]] QString nameText() const { return name.value_or(QString()); }
};

// The first entry whose songLink, the song's identity in lists and playback, equals `link`; two
// absent links count as equal.
[[nodiscard]] std::optional<qsizetype> indexOfSong(
    const QList<songInfoModel>& list, const std::optional<QString>& link);
