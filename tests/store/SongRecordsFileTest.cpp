#include "store/SongMetadataCache.h"

#include "platform/core/FileAttributes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {
SongMetadataCache::Entry entryOf(const QString& path)
{
    return { QStringLiteral("Ana Ruiz"), QStringLiteral("Coastline"), QStringLiteral("Jazz"),
        QFileInfo(path).completeBaseName(), QStringLiteral("03:25") };
}

// Every file under `folder` with its bytes, the records file's neighbours included.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        contents.insert(it.filePath(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return contents;
}

// A library of songs, and the records of its last launch in the caches folder.
class SongRecordsFile : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "one.mp3", "two.flac", "Live/three.m4a" }) {
            const QString path = library.filePath(QLatin1String(name));
            ASSERT_TRUE(writeTestFile(path, name));
            songs.append(path);
        }
        ASSERT_TRUE(writeTestFile(caches.filePath(QStringLiteral("NowPlaying/cover.png")), "a neighbour"));
    }

    // A new launch: a new cache reading `file`, a scan of every song, then the save after the
    // scan. Answers how many songs the scan had to read.
    int launch(const QString& file)
    {
        SongMetadataCache cache;
        cache.keepRecordsIn(file);
        int loaded = 0;
        for (const QString& path : songs) {
            const SongMetadataCache::Entry entry
                = cache.entry(path, FileIdentity::of(FileAttributes::ofItem(path)), [&] {
                      ++loaded;
                      return entryOf(path);
                  });
            EXPECT_EQ(entry, entryOf(path));
        }
        cache.save();
        return loaded;
    }

    QString recordsFile() const { return caches.filePath(QStringLiteral("SongRecords")); }

    QTemporaryDir library;
    QTemporaryDir caches;
    QStringList songs;
};

TEST_F(SongRecordsFile, ALaunchReadsOnlyTheSongsThatChanged)
{
    EXPECT_EQ(launch(recordsFile()), 3);
    const auto written = FileAttributes::ofItem(recordsFile());
    ASSERT_TRUE(written);
    EXPECT_EQ(launch(recordsFile()), 0);
    // Nothing changed, nothing written.
    EXPECT_EQ(FileAttributes::ofItem(recordsFile())->inode, written->inode);

    ASSERT_TRUE(writeTestFile(songs[1], "two, longer now"));
    EXPECT_EQ(launch(recordsFile()), 1);
    EXPECT_EQ(launch(recordsFile()), 0);
}

// A scan has the file read while it walks the folders, before its first lookup.
TEST_F(SongRecordsFile, IsReadAheadOfTheFirstLookupWhenAsked)
{
    EXPECT_EQ(launch(recordsFile()), 3);
    SongMetadataCache cache;
    cache.keepRecordsIn(recordsFile());
    EXPECT_EQ(cache.count(), 0);
    cache.readRecordsFile();
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.cached(songs[0], *FileIdentity::of(FileAttributes::ofItem(songs[0]))), entryOf(songs[0]));
}

// A records file that cannot be trusted is passed over: the songs are read again, and the save
// after the scan writes a good file in its place, touching nothing else.
TEST_F(SongRecordsFile, IgnoresAFileItCannotTrustAndWritesItAgain)
{
    using namespace Qt::StringLiterals;
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray& good)> damage;
    } cases[] = {
        { "cut short", [](const QByteArray& good) { return good.left(good.size() / 2); } },
        { "empty", [](const QByteArray&) { return QByteArray(); } },
        { "one byte changed",
            [](const QByteArray& good) {
                QByteArray bad = good;
                bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x20);
                return bad;
            } },
        { "another program's", [](const QByteArray&) { return "[Settings]\nvolume=11\n"_ba; } },
        { "garbage", [](const QByteArray&) { return QByteArray(4096, '\xab'); } },
        { "a later version's",
            [](const QByteArray& good) {
                QByteArray later = good;
                // The version follows the four bytes of the file's magic number, big-endian.
                later[7] = static_cast<char>(later[7] + 1);
                return later;
            } },
    };
    ASSERT_EQ(launch(recordsFile()), 3);
    QFile file(recordsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    for (const auto& c : cases) {
        ASSERT_TRUE(writeTestFile(recordsFile(), c.damage(good)));
        const auto before = contentsOf(caches.path());
        EXPECT_EQ(launch(recordsFile()), 3) << c.name;
        auto after = contentsOf(caches.path());
        EXPECT_EQ(after.take(recordsFile()), good) << c.name;
        auto others = before;
        others.remove(recordsFile());
        EXPECT_EQ(after, others) << c.name;
        EXPECT_EQ(launch(recordsFile()), 0) << c.name;
    }
}

TEST_F(SongRecordsFile, AFileThatCannotBeWrittenChangesNothing)
{
    // A plain file where the records' folder should be: not even root can write below it.
    const QString blocker = caches.filePath(QStringLiteral("Blocked"));
    ASSERT_TRUE(writeTestFile(blocker, "not a folder"));
    const QString unwritable = blocker + QStringLiteral("/SongRecords");
    const auto before = contentsOf(caches.path());

    EXPECT_EQ(launch(unwritable), 3);
    EXPECT_EQ(launch(unwritable), 3);
    EXPECT_EQ(contentsOf(caches.path()), before);
}
} // namespace
