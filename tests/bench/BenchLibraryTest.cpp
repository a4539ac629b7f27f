#include "ScanLibrary.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The benchmarks' library generator is handed folders by whoever runs them: a folder it did not
// make is measured as it is, never written to, emptied or removed.
TEST(BenchLibrary, AFolderItDidNotMakeIsLeftAsItIs)
{
    const struct {
        const char* folder;
        QList<QPair<QString, QByteArray>> files;
        std::optional<LibraryOrigin> answer;
    } cases[] = {
        { "songs among other files",
            { { "Album/01 Song.mp3", "not really audio" }, { "notes.txt", "keep me" },
                { ".hidden/settings", "keep me too" } },
            LibraryOrigin::Foreign },
        { "no song at all", { { "notes.txt", "keep me" }, { "Photos/holiday.jpg", "a picture" } }, std::nullopt },
        { "a marker of another program", { { ".complete", "" }, { "song.flac", "flac" } }, LibraryOrigin::Foreign },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        QTemporaryDir dir;
        for (const auto& [path, bytes] : c.files)
            ASSERT_TRUE(writeTestFile(dir.filePath(path), bytes));
        const QStringList before = treeContents(dir.path());

        EXPECT_EQ(ensureLibrary(dir.path(), 3), c.answer);
        EXPECT_EQ(treeContents(dir.path()), before);
    }
}

TEST(BenchLibrary, GeneratesOnlyIntoAnEmptyOrMissingFolderOrOneItMade)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    ASSERT_EQ(ensureLibrary(missing, 3), LibraryOrigin::Generated);
    EXPECT_EQ(walk(missing).size(), 3);

    const QString empty = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_EQ(ensureLibrary(empty, 2), LibraryOrigin::Generated);
    EXPECT_EQ(walk(empty).size(), 2);
}

// A folder it made, asked for another size, may hold a selection someone made by hand: it is
// deleted and made again only when the run allows it, and never with a file the generator did not
// write in it.
TEST(BenchLibrary, ReplacesItsOwnFolderOnlyWhenAllowedAndHoldingNothingElse)
{
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("library"));
    ASSERT_EQ(ensureLibrary(library, 3), LibraryOrigin::Generated);
    const struct {
        const char* run;
        const char* replace;
        const char* added;
        bool replaced;
    } cases[] = {
        { "not allowed", "", nullptr, false },
        { "allowed, a file of someone else's inside", "1", "Singles/mine.mp3", false },
        { "allowed", "1", nullptr, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        qputenv("REPLACE_LIBRARY", c.replace);
        if (c.added) {
            ASSERT_TRUE(writeTestFile(QDir(library).filePath(QLatin1String(c.added)), "mine"));
        }
        const QStringList before = treeContents(library);
        const std::optional<LibraryOrigin> answer = ensureLibrary(library, 2);
        if (c.replaced) {
            EXPECT_EQ(answer, LibraryOrigin::Generated);
            EXPECT_EQ(walk(library).size(), 2);
        } else {
            EXPECT_EQ(answer, std::nullopt);
            EXPECT_EQ(treeContents(library), before);
        }
        if (c.added) {
            ASSERT_TRUE(QFile::remove(QDir(library).filePath(QLatin1String(c.added))));
        }
    }
    qunsetenv("REPLACE_LIBRARY");
}
} // namespace
