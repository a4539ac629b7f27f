#include "store/SongMetadataCache.h"

#include "platform/core/AppContainer.h"
#include "platform/core/FreedMemory.h"
#include "store/SongRecordsFile.h"

#include <QSet>

#include <algorithm>

namespace {
// What a record takes in memory, at most: its six texts in UTF-16, each behind a header of its own
// (the texts it repeats from other records are held once, so it is less), and the hash node
// holding them.
qsizetype costOf(const QString& path, const SongMetadataCache::Entry& entry)
{
    constexpr qsizetype perText = 32;
    constexpr qsizetype perNode = 256;
    const qsizetype characters = path.size() + entry.artist.size() + entry.album.size() + entry.genre.size()
        + entry.name.size() + entry.length.size();
    return 2 * characters + 6 * perText + perNode;
}
} // namespace

SongMetadataCache& SongMetadataCache::shared()
{
    static SongMetadataCache cache;
    return cache;
}

QString SongMetadataCache::recordsFilePath()
{
    return AppContainer::cachesPath() + QStringLiteral("/SongRecords");
}

SongMetadataCache::SongMetadataCache(qsizetype memoryBudget)
    : memoryBudget_(memoryBudget)
{ }

void SongMetadataCache::keepRecordsIn(const QString& filePath)
{
    QMutexLocker lock(&mutex_);
    filePath_ = filePath;
    fileRead_ = false;
}

void SongMetadataCache::readRecordsFile()
{
    QMutexLocker lock(&mutex_);
    readFileLocked();
}

void SongMetadataCache::makeRoomFor(qsizetype songs)
{
    QMutexLocker lock(&mutex_);
    makeRoomLocked(songs);
}

void SongMetadataCache::makeRoomLocked(qsizetype songs)
{
    memoryBudget_ = std::max(memoryBudget_, songs * roomPerSong);
}

SongMetadataCache::Entry SongMetadataCache::entry(
    const QString& path, const std::optional<FileIdentity>& identity, const std::function<Entry()>& loader)
{
    if (!identity)
        return loader();
    if (auto held = cached(path, *identity))
        return *std::move(held);
    return keep(path, *identity, loader());
}

std::optional<SongMetadataCache::Entry> SongMetadataCache::cached(const QString& path, const FileIdentity& identity)
{
    QMutexLocker lock(&mutex_);
    readFileLocked();
    const auto it = records_.find(path);
    if (it == records_.end() || it->identity != identity)
        return std::nullopt;
    // An equal key hashes alike: the hash stays as it was.
    const_cast<QString&>(it.key()) = path;
    return it->entry;
}

SongMetadataCache::Entry SongMetadataCache::keep(const QString& path, const FileIdentity& identity, const Entry& entry)
{
    QMutexLocker lock(&mutex_);
    readFileLocked();
    return insertLocked(path, identity, entry).value_or(entry);
}

void SongMetadataCache::forgetAbsentFiles(const QString& folder, const QStringList& present, Depth depth)
{
    QMutexLocker lock(&mutex_);
    readFileLocked();
    // The common case, a library scanned whole with nothing gone: as many records as files found,
    // and each file found has one (a scan finds each file once).
    if (records_.size() == present.size()
        && std::all_of(present.cbegin(), present.cend(), [&](const QString& path) { return records_.contains(path); }))
        return;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    const QSet<QString> found(present.cbegin(), present.cend());
    for (auto it = records_.begin(); it != records_.end();) {
        const QString& path = it.key();
        const bool inside = path.startsWith(prefix) && (depth == Depth::Any || path.indexOf(u'/', prefix.size()) < 0);
        it = inside && !found.contains(path) ? eraseLocked(it) : std::next(it);
    }
}

void SongMetadataCache::save()
{
    QMutexLocker saving(&saveMutex_);
    QString filePath;
    QList<Record> records;
    {
        QMutexLocker lock(&mutex_);
        if (filePath_.isEmpty() || !fileRead_ || !changed_)
            return;
        filePath = filePath_;
        records.reserve(records_.size());
        for (auto it = records_.cbegin(); it != records_.cend(); ++it)
            records.append({ it.key(), it->identity, it->entry });
        changed_ = false;
    }
    if (!SongRecordsFile::write(filePath, records)) {
        QMutexLocker lock(&mutex_);
        changed_ = true;
    }
}

qsizetype SongMetadataCache::count()
{
    QMutexLocker lock(&mutex_);
    return records_.size();
}

void SongMetadataCache::removeAll()
{
    QMutexLocker lock(&mutex_);
    records_.clear();
    texts_.clear();
    cost_ = 0;
    filePath_.clear();
    fileRead_ = true;
    changed_ = false;
}

void SongMetadataCache::readFileLocked()
{
    if (fileRead_)
        return;
    fileRead_ = true;
    const bool changedBefore = changed_;
    const auto records = SongRecordsFile::read(filePath_);
    // Room for them all at once, rather than the table growing and rehashing as they come in; the
    // records a larger library kept come back whole.
    if (records) {
        records_.reserve(records_.size() + records->size());
        makeRoomLocked(records_.size() + records->size());
    }
    for (const Record& record : records.value_or(QList<Record>())) {
        if (!records_.contains(record.path))
            insertLocked(record.path, record.identity, record.entry);
    }
    // A file that cannot be used is written anew at the next save.
    changed_ = changedBefore || !records;
}

std::optional<SongMetadataCache::Entry> SongMetadataCache::insertLocked(
    const QString& path, const FileIdentity& identity, const Entry& entry)
{
    if (const auto it = records_.find(path); it != records_.end())
        eraseLocked(it);
    const qsizetype cost = costOf(path, entry);
    // Past the budget new records are not kept, rather than old ones dropped: scans visit the
    // files in the same order each time, so dropping would take what the next pass needs.
    if (cost_ + cost > memoryBudget_)
        return std::nullopt;
    // The title is a copy of the cache's own, as the pool's texts are: the entry given was made
    // amid a file's decoding, or the records file's.
    const Entry shared { texts_.intern(entry.artist), texts_.intern(entry.album), texts_.intern(entry.genre),
        freshCopy(entry.name), texts_.intern(entry.length) };
    records_.insert(path, { identity, shared, cost });
    cost_ += cost;
    changed_ = true;
    return shared;
}

QHash<QString, SongMetadataCache::Stored>::iterator SongMetadataCache::eraseLocked(QHash<QString, Stored>::iterator it)
{
    cost_ -= it->cost;
    changed_ = true;
    return records_.erase(it);
}
