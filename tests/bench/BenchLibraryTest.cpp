#include "ScanLibrary.h"

#include "support/TestFiles.h"

#include <QDir>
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

    // Its own folder, asked for another size, is made again at that size.
    ASSERT_EQ(ensureLibrary(missing, 2), LibraryOrigin::Generated);
    EXPECT_EQ(walk(missing).size(), 2);
}
} // namespace
