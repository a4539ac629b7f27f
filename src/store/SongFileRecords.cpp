#include "store/SongFileRecords.h"

#include "store/FileIdentityKey.h"
#include "store/SongMetadataLoader.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace {
// A file whose metadata are read, and what they read as.
struct Unread {
    qsizetype index;
    SongMetadataCache::Entry entry;
};
} // namespace

QList<songInfoModel> songInfoModelsOf(const QList<SongFile>& files, int threadCount)
{
    SongMetadataCache& cache = SongMetadataCache::shared();
    QList<std::optional<FileIdentity>> identities;
    QList<SongMetadataCache::Entry> entries;
    QList<Unread> unread;
    identities.reserve(files.size());
    entries.resize(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        identities.append(FileIdentity::of(files.at(i).attributes));
        auto held = identities.last() ? cache.cached(files.at(i).path, *identities.last()) : std::nullopt;
        if (held)
            entries[i] = *std::move(held);
        else
            unread.append(Unread { i, {} });
    }

    const auto read = [&files](Unread& file) { file.entry = loadSongMetadata(files.at(file.index).path); };
    // Each thread holds one file's bounded read at a time.
    if (threadCount > 1 && unread.size() > 1) {
        QThreadPool pool;
        pool.setMaxThreadCount(static_cast<int>(std::min<qsizetype>(threadCount, unread.size())));
        QtConcurrent::blockingMap(&pool, unread, read);
    } else {
        std::for_each(unread.begin(), unread.end(), read);
    }

    // The records take the cache's texts, which other records share, rather than those just read.
    for (Unread& file : unread) {
        const std::optional<FileIdentity>& identity = identities.at(file.index);
        entries[file.index]
            = identity ? cache.keep(files.at(file.index).path, *identity, file.entry) : std::move(file.entry);
    }
    QList<songInfoModel> songs;
    songs.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        songs.append(songInfoModel::init(files.at(i).path, files.at(i).attributes, entries.at(i)));
    return songs;
}
