#include "store/SongFileRecords.h"

#include "platform/core/FreedMemory.h"
#include "store/FileIdentityKey.h"
#include "store/SongMetadataLoader.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>

namespace {
// A file whose metadata are read, and what they read as.
struct Unread {
    qsizetype index;
    SongMetadataCache::Entry entry;
};

void readOne(const QList<SongFile>& files, Unread& file)
{
    file.entry = loadSongMetadata(files.at(file.index).path);
}

// Reads `unread` on up to `threadCount` threads, each taking the next file left and holding one
// file's bounded read at a time, then calls `keep`, which lets go of what was read. Only then do
// the threads hand back the heaps that FFmpeg's work grew: the texts they read lie all over them.
void readOnThreads(
    const QList<SongFile>& files, QList<Unread>& unread, int threadCount, const std::function<void()>& keep)
{
    const qsizetype count = unread.size();
    const int threads = static_cast<int>(std::min<qsizetype>(threadCount, count));
    Unread* const pending = unread.data();
    std::atomic<qsizetype> next = 0;
    std::latch allRead(threads);
    std::latch kept(1);
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    for (int thread = 0; thread < threads; ++thread) {
        pool.start([&] {
            for (qsizetype at = next++; at < count; at = next++)
                readOne(files, pending[at]);
            allRead.count_down();
            kept.wait();
            returnThreadHeap();
        });
    }
    allRead.wait();
    keep();
    kept.count_down();
    pool.waitForDone();
}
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

    // The records take the cache's texts, which other records share, rather than those just read.
    const auto keep = [&] {
        for (Unread& file : unread) {
            const std::optional<FileIdentity>& identity = identities.at(file.index);
            entries[file.index]
                = identity ? cache.keep(files.at(file.index).path, *identity, file.entry) : std::move(file.entry);
        }
        unread = {};
    };
    if (threadCount > 1 && unread.size() > 1) {
        readOnThreads(files, unread, threadCount, keep);
    } else {
        for (Unread& file : unread)
            readOne(files, file);
        keep();
    }
    QList<songInfoModel> songs;
    songs.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        songs.append(songInfoModel::init(files.at(i).path, files.at(i).attributes, entries.at(i)));
    return songs;
}
