#include "store/SongMetadataCache.h"

#include "platform/core/FileAttributes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <numeric>
#include <tuple>

namespace {
SongMetadataCache::Entry entryNamed(const QString& name)
{
    return { QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("genre"), name,
        QStringLiteral("00:01") };
}

std::optional<FileIdentity> identityOf(const QString& path)
{
    return FileIdentity::of(FileAttributes::ofItem(path));
}

void setModified(const QString& path, qint64 seconds)
{
    const struct timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A cache and a loader that counts its runs, for the files of a temporary folder.
class CacheOfFiles : public testing::Test {
protected:
    // Looks the file up as a scan does, with its identity as it is now; true when it was loaded.
    bool loads(const QString& path)
    {
        const int before = loadCount;
        std::ignore = cache.entry(path, identityOf(path), [&] {
            ++loadCount;
            return entryNamed(QFileInfo(path).fileName());
        });
        return loadCount > before;
    }

    QString file(const QString& relative, const QByteArray& bytes = "0123456789")
    {
        const QString path = dir.filePath(relative);
        EXPECT_TRUE(writeTestFile(path, bytes));
        setModified(path, 1'600'000'000);
        return path;
    }

    QTemporaryDir dir;
    SongMetadataCache cache;
    int loadCount = 0;
};

// What a scan finds after each change to a file it has read before.
TEST_F(CacheOfFiles, KnowsAFileByItsIdentity)
{
    const struct {
        const char* change;
        // Changes the file at `path`, answers where the scan now finds it.
        std::function<QString(const QString& path)> apply;
        bool loadsAgain;
    } cases[] = {
        { "nothing", [](const QString& path) { return path; }, false },
        { "touched",
            [](const QString& path) {
                setModified(path, 1'600'000'005);
                return path;
            },
            true },
        { "written again in place, same size, time put back",
            [](const QString& path) {
                writeTestFile(path, "9876543210");
                setModified(path, 1'600'000'000);
                return path;
            },
            false },
        { "replaced by another file of the same size and time",
            [this](const QString& path) {
                const QString other = file(QStringLiteral("other.mp3"), "9876543210");
                std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData());
                return path;
            },
            true },
        { "renamed",
            [](const QString& path) {
                const QString renamed = QFileInfo(path).path() + QStringLiteral("/renamed.mp3");
                QFile::rename(path, renamed);
                return renamed;
            },
            true },
        { "moved to another folder",
            [this](const QString& path) {
                QDir(dir.path()).mkpath(QStringLiteral("elsewhere"));
                const QString moved = dir.filePath(QStringLiteral("elsewhere/song.mp3"));
                QFile::rename(path, moved);
                return moved;
            },
            true },
    };
    for (const auto& c : cases) {
        const QString path = file(QStringLiteral("folder/song.mp3"));
        ASSERT_TRUE(loads(path)) << c.change;
        ASSERT_FALSE(loads(path)) << c.change;
        const QString found = c.apply(path);
        EXPECT_EQ(loads(found), c.loadsAgain) << c.change;
        QDir(dir.path()).removeRecursively();
        cache.removeAll();
    }
}

TEST_F(CacheOfFiles, ForgetsDeletedFilesAndKeepsNoRecordOfAMissingOne)
{
    const QString scanned = dir.filePath(QStringLiteral("Scanned"));
    const QString kept = file(QStringLiteral("Scanned/a.mp3"));
    const QString deleted = file(QStringLiteral("Scanned/b.mp3"));
    const QString deeper = file(QStringLiteral("Scanned/sub/c.mp3"));
    const QString outside = file(QStringLiteral("Scanned more/d.mp3"));
    for (const QString& path : { kept, deleted, deeper, outside })
        ASSERT_TRUE(loads(path));
    ASSERT_TRUE(QFile::remove(deleted));
    ASSERT_EQ(cache.count(), 4);

    // Each lookup of a missing file loads it (into the unreadable entry), none is kept.
    EXPECT_TRUE(loads(deleted));
    EXPECT_TRUE(loads(deleted));
    EXPECT_EQ(cache.count(), 4);

    // A scan of the folder's top level leaves its sub-folders' records alone.
    cache.forgetAbsentFiles(scanned, { kept }, SongMetadataCache::Depth::Direct);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_FALSE(loads(deeper));
    cache.forgetAbsentFiles(scanned, { kept }, SongMetadataCache::Depth::Any);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_FALSE(loads(kept));
    EXPECT_FALSE(loads(outside));
    EXPECT_TRUE(loads(deeper));

    // As many files found as there are records, one of them without a record: the record of the
    // file not found still goes.
    const QString unrecorded = dir.filePath(QStringLiteral("Scanned/new.mp3"));
    cache.forgetAbsentFiles(dir.path(), { kept, deeper, unrecorded }, SongMetadataCache::Depth::Any);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_TRUE(loads(outside));
}

// Records repeat artists, albums, genres and lengths: each text is held once however many records
// name it.
TEST_F(CacheOfFiles, HoldsTheTextsRecordsRepeatOnce)
{
    const auto entryOf = [&](const QString& path) {
        return cache.entry(path, identityOf(path), [&] {
            // Made anew for each file, as each file's metadata is read.
            return SongMetadataCache::Entry { QString::fromLatin1("Band"), QString::fromLatin1("Album"),
                QString::fromLatin1("Rock"), QFileInfo(path).fileName(), QString::fromLatin1("03:00") };
        });
    };
    const QString first = file(QStringLiteral("first.mp3"));
    const QString second = file(QStringLiteral("second.mp3"));
    std::ignore = entryOf(first);
    std::ignore = entryOf(second);
    const SongMetadataCache::Entry a = entryOf(first);
    const SongMetadataCache::Entry b = entryOf(second);
    EXPECT_EQ(a.artist.constData(), b.artist.constData());
    EXPECT_EQ(a.album.constData(), b.album.constData());
    EXPECT_EQ(a.genre.constData(), b.genre.constData());
    EXPECT_EQ(a.length.constData(), b.length.constData());
    EXPECT_NE(a.name, b.name);
}

TEST_F(CacheOfFiles, KeepsRecordsWithinItsMemoryBudgetOnly)
{
    SongMetadataCache small(8 * 1024);
    QStringList paths;
    for (int i = 0; i < 100; ++i)
        paths.append(file(QStringLiteral("song %1.mp3").arg(i)));
    int loaded = 0;
    const auto scan = [&] {
        for (const QString& path : paths)
            std::ignore = small.entry(path, identityOf(path), [&] {
                ++loaded;
                return entryNamed(path);
            });
    };
    scan();
    const qsizetype kept = small.count();
    EXPECT_GT(kept, 5);
    EXPECT_LT(kept, 50);
    // The records kept stay; a second pass reads only the files beyond the budget.
    loaded = 0;
    scan();
    EXPECT_EQ(loaded, paths.size() - kept);
    EXPECT_EQ(small.count(), kept);
}

// A library whose records outgrow the budget makes room for them: the scan says how many files it
// found, the records file how many it holds; either way a rescan reads none of them again.
TEST_F(CacheOfFiles, ALargeLibraryKeepsEveryRecord)
{
    QStringList paths;
    for (int i = 0; i < 100; ++i)
        paths.append(file(QStringLiteral("song %1.mp3").arg(i)));
    const auto scan = [&](SongMetadataCache& records) {
        int loaded = 0;
        for (const QString& path : paths)
            std::ignore = records.entry(path, identityOf(path), [&] {
                ++loaded;
                return entryNamed(path);
            });
        return loaded;
    };
    const QString recordsFile = dir.filePath(QStringLiteral("SongRecords"));
    SongMetadataCache first(8 * 1024);
    first.keepRecordsIn(recordsFile);
    first.makeRoomFor(paths.size());
    EXPECT_EQ(scan(first), paths.size());
    EXPECT_EQ(scan(first), 0);
    first.save();

    SongMetadataCache next(8 * 1024);
    next.keepRecordsIn(recordsFile);
    next.readRecordsFile();
    EXPECT_EQ(next.count(), paths.size());
    EXPECT_EQ(scan(next), 0);
}

TEST(SongMetadataCache, ServesManyThreadsAtOnce)
{
    SongMetadataCache cache;
    std::atomic<int> wrong = 0;
    QList<int> keys(20000);
    std::iota(keys.begin(), keys.end(), 0);
    QtConcurrent::blockingMap(keys, [&](int i) {
        const QString path = QString::number(i % 3000);
        const FileIdentity identity { 1, static_cast<quint64>(i % 3000), 10, 1 };
        if (cache.entry(path, identity, [&] { return entryNamed(path); }).name != path)
            ++wrong;
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(cache.count(), 3000);
}
} // namespace
