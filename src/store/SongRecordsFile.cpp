/*
 * Stores the metadata cache's records in one file: write serialises a count and every record into
 * a body, wraps it in a magic number, a version and the body's hash, and renames a temporary file
 * over the target. read checks the size limit, the header, the hash and that the body is used up
 * exactly before handing the records back. Both sides set the same stream version, so each field
 * is encoded the same way in both directions. Any mismatch reads as no file.
 */
#include "store/SongRecordsFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

namespace {
constexpr quint32 magic = 0x54565352; // "TVSR"
constexpr quint32 version = 1;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;
constexpr QCryptographicHash::Algorithm checksum = QCryptographicHash::Md5;
// A record takes about 250 bytes in the file: room for a million songs' records. A larger file is
// not ours, and is not read at all.
constexpr qint64 largestFile = 256 * 1024 * 1024;

// The stream carries no field names, so this order must match operator>> field for field. A change
// of layout needs a new `version`, or older files would decode into the wrong fields.
QDataStream& operator<<(QDataStream& out, const SongMetadataCache::Record& record)
{
    const FileIdentity& id = record.identity;
    const SongMetadataCache::Entry& entry = record.entry;
    return out << record.path << id.device << id.inode << id.size << id.modificationNanoseconds << entry.artist
               << entry.album << entry.genre << entry.name << entry.length;
}

QDataStream& operator>>(QDataStream& in, SongMetadataCache::Record& record)
{
    FileIdentity& id = record.identity;
    SongMetadataCache::Entry& entry = record.entry;
    return in >> record.path >> id.device >> id.inode >> id.size >> id.modificationNanoseconds >> entry.artist
        >> entry.album >> entry.genre >> entry.name >> entry.length;
}

std::optional<QList<SongMetadataCache::Record>> recordsIn(const QByteArray& body)
{
    QDataStream in(body);
    in.setVersion(streamVersion);
    quint32 count = 0;
    in >> count;
    QList<SongMetadataCache::Record> records;
    // The status check stops the loop at the first failed read, so a count larger than the body
    // holds ends in a bad status rather than in a long run of empty records.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        SongMetadataCache::Record record;
        in >> record;
        records.append(std::move(record));
    }
    // A failed read, or bytes left after the counted records, rejects the whole body: a partial
    // list is never returned.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return records;
}
} // namespace

namespace SongRecordsFile {

std::optional<QList<SongMetadataCache::Record>> read(const QString& path)
{
    QFile file(path);
    // The size is checked before anything is read, so an oversized file never has its body loaded
    // into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestFile)
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(streamVersion);
    quint32 fileMagic = 0;
    quint32 fileVersion = 0;
    QByteArray body;
    QByteArray sum;
    in >> fileMagic >> fileVersion;
    // Magic and version are checked before the body, so a foreign file or one of another version
    // is rejected without reading it in.
    if (in.status() != QDataStream::Ok || fileMagic != magic || fileVersion != version)
        return std::nullopt;
    in >> body >> sum;
    // Nothing may follow the checksum, and the hash covers the body bytes as stored, so any change
    // or cut in them reads as no file.
    if (in.status() != QDataStream::Ok || !in.atEnd() || sum != QCryptographicHash::hash(body, checksum))
        return std::nullopt;
    return recordsIn(body);
}

bool write(const QString& path, const QList<SongMetadataCache::Record>& records)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(streamVersion);
        out << static_cast<quint32>(records.size());
        for (const SongMetadataCache::Record& record : records)
            out << record;
    }
    // Renamed into place without waiting for the disk: after a crash the file may be cut short
    // or empty, which reading passes over like any damage.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    QDataStream out(&file);
    out.setVersion(streamVersion);
    out << magic << version << body << QCryptographicHash::hash(body, checksum);
    // On any failure here the temporary file still removes itself when it goes out of scope, so
    // nothing is left beside `path`.
    if (out.status() != QDataStream::Ok || !file.flush()
        || ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // After a successful rename the temporary name points at nothing, so the destructor is kept
    // from trying to remove it.
    file.setAutoRemove(false);
    return true;
}

} // namespace SongRecordsFile
