#pragma once

#include "store/FileIdentityKey.h"
#include "store/TextPool.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The metadata of every song file the library has read, by path and file identity, so that a
// rescan reads only the files that changed. Bounded by the memory its records take, not by their
// count. With a file (keepRecordsIn), the records outlive the process: the next launch reads them
// back instead of the songs.
class SongMetadataCache {
public:
    struct Entry {
        QString artist;
        QString album;
        QString genre;
        QString name;
        QString length;

        bool operator==(const Entry&) const = default;
    };

    // What one file's record holds: kept in memory and in the records file.
    struct Record {
        QString path;
        FileIdentity identity;
        Entry entry;
    };

    // Far above what a personal library's records take (a few hundred bytes a song), until a
    // larger library makes room for its own (makeRoomFor).
    static constexpr qsizetype defaultMemoryBudget = 64 * 1024 * 1024;
    // The room a song's record is given: twice what one with a path of 500 characters takes.
    static constexpr qsizetype roomPerSong = 4 * 1024;

    // The one shared cache, made on first use; memory only until keepRecordsIn.
    static SongMetadataCache& shared();
    // Where the app keeps the records between launches: under its caches, never in the database.
    [[nodiscard]] static QString recordsFilePath();

    explicit SongMetadataCache(qsizetype memoryBudget = defaultMemoryBudget);

    // Records of earlier launches come from `filePath` at the next lookup, and save() writes
    // them there. A file that is damaged, foreign or of another version is passed over.
    void keepRecordsIn(const QString& filePath);
    // Reads the records file now, when it has not been read, rather than at the next lookup. Any
    // thread.
    void readRecordsFile();
    // Raises the budget to room for `songs` records, so that a library of any size keeps them all
    // and rescans without reading its songs again. The scan tells it how many files it found, and
    // the records file how many it holds. Any thread.
    void makeRoomFor(qsizetype songs);

    // The entry of the file at `path` as `identity` names it, from the cache or else from
    // `loader`, whose result is kept while the budget allows. The cache keeps `path` itself as the
    // record's key (in place of an equal one it held, read from the records file), so that the
    // caller's copy of the path and the cache's are one text. Without an identity (no file) the
    // loader's entry is answered and not kept. The loader runs outside the lock: two threads
    // missing the same file both load, the later one's entry stays. Any thread.
    [[nodiscard]] Entry entry(
        const QString& path, const std::optional<FileIdentity>& identity, const std::function<Entry()>& loader);
    // The two halves of entry(), for a caller that loads many files at once: the entry the cache
    // holds for the file (taking `path` as its key the same way), and the keeping of one loaded,
    // which answers it with the texts it repeats from other records shared with them (as it came
    // when past the budget).
    [[nodiscard]] std::optional<Entry> cached(const QString& path, const FileIdentity& identity);
    Entry keep(const QString& path, const FileIdentity& identity, const Entry& entry);

    // Forgets the records of files inside `folder` (at any depth, or directly inside it) that are
    // not among `present`, the files a scan of that folder has just found.
    enum class Depth { Direct, Any };
    void forgetAbsentFiles(const QString& folder, const QStringList& present, Depth depth);

    // Writes the records to the file when they changed since it was read or last written. A file
    // that cannot be written is passed over and tried again at the next save. Any thread.
    void save();

    [[nodiscard]] qsizetype count();
    // Back to a new cache: no records, no file.
    void removeAll();

private:
    struct Stored {
        FileIdentity identity;
        Entry entry;
        qsizetype cost = 0;
    };

    void readFileLocked();
    void makeRoomLocked(qsizetype songs);
    // The entry as kept, or none past the budget.
    std::optional<Entry> insertLocked(const QString& path, const FileIdentity& identity, const Entry& entry);
    QHash<QString, Stored>::iterator eraseLocked(QHash<QString, Stored>::iterator it);

    qsizetype memoryBudget_;
    QMutex mutex_;
    QHash<QString, Stored> records_;
    // The texts that records repeat: artist, album, genre and length.
    TextPool texts_;
    qsizetype cost_ = 0;
    QString filePath_;
    bool fileRead_ = true;
    bool changed_ = false;
    // Held across a whole save, so that two saves write one after the other.
    QMutex saveMutex_;
};
