/*
 * Tests the staged-write helpers. copyFileContents reports which side of a copy failed.
 * moveIntoPlace keeps or replaces a taken destination as told. removeAbandonedStagingFiles deletes
 * only regular files whose names follow the staging and upload patterns and that no live staging
 * file holds. Each sweep is checked by comparing treeContents before and after.
 */
#include "platform/core/StagedFile.h"
#include "platform/core/StagingFiles.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(StagedFile, ACopyTellsWhichSideFailed)
{
    QTemporaryDir dir;
    const QString song = dir.filePath("song.mp3");
    ASSERT_TRUE(writeTestFile(song, QByteArray(200 * 1024, 's')));
    // A pipe with no writer would hold a reader that waits for one.
    const QString pipe = dir.filePath("pipe.mp3");
    // A FIFO with no writer as the source must come back as unreadable rather than blocking the
    // copy.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString source;
        QString target;
        StagedWrite outcome;
    };
    const QList<Case> cases = {
        { "a song", song, dir.filePath("copy.mp3"), StagedWrite::Written },
        { "no source", dir.filePath("missing.mp3"), dir.filePath("copy.mp3"), StagedWrite::SourceUnreadable },
        { "a folder as the source", dir.path(), dir.filePath("copy.mp3"), StagedWrite::SourceUnreadable },
        { "a pipe as the source", pipe, dir.filePath("copy.mp3"), StagedWrite::SourceUnreadable },
        { "a full disk", song, "/dev/full", StagedWrite::NoSpace },
        { "no target", song, dir.filePath("gone/copy.mp3"), StagedWrite::Failed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recreated before each case, so every case starts with a file at the target name, and the
        // Written case copies over an existing file.
        ASSERT_TRUE(writeTestFile(dir.filePath("copy.mp3")));
        EXPECT_EQ(copyFileContents(c.source, c.target), c.outcome);
        if (c.outcome == StagedWrite::Written) {
            EXPECT_EQ(readTestFile(c.target), readTestFile(song));
        }
    }
}

TEST(StagedFile, AMoveKeepsATakenNameUnlessToldToReplaceIt)
{
    QTemporaryDir dir;
    const QString destination = dir.filePath("Song.mp3");
    for (const bool replace : { false, true }) {
        SCOPED_TRACE(replace);
        ASSERT_TRUE(writeTestFile(destination, "earlier"));
        const auto staging = createStagingFile(destination);
        ASSERT_TRUE(staging);
        ASSERT_TRUE(writeTestFile(*staging, "new"));
        EXPECT_EQ(moveIntoPlace(*staging, destination, replace),
            replace ? StagedWrite::Written : StagedWrite::DestinationTaken);
        EXPECT_EQ(readTestFile(destination), replace ? "new" : "earlier");
        // Whether or not the move went ahead, only Song.mp3 remains: no staging file is left
        // beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({ "Song.mp3" }));
    }
}

TEST(StagingFiles, OnlyAbandonedStagingFilesAreRemoved)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString store = dir.filePath("Transfer");
    const QString outside = elsewhere.filePath("outside.mp3");
    ASSERT_TRUE(writeTestFile(outside, "not the store's"));
    // Matching names, including one in a subfolder and one in a hidden folder; these must be
    // removed.
    const QStringList abandoned
        = { ".staging-1a2b", ".upload-ffffffffffffffff", "Rock/.upload-0", ".Hidden/.staging-9" };
    // Near misses that must survive: wrong case, empty, non-hex or over-long suffixes, a prefix
    // not at the start, a file two folders deep, and a folder named like a staging file.
    const QStringList lookalikes = { "Song.mp3", ".hidden", ".staging-1A2B", ".upload-", ".upload-xyz",
        ".staging-1ffffffffffffffff", ".Staging-1a", "a.staging-1a", "Rock/Deep/.upload-1", ".staging-2c/inside.mp3" };
    for (const QString& name : abandoned + lookalikes)
        ASSERT_TRUE(writeTestFile(store + u'/' + name, name.toUtf8()));
    // A symlink and a FIFO carry staging names but are left in place, and the linked file outside
    // the store keeps its content.
    ASSERT_TRUE(QFile::link(outside, store + "/.upload-3d"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(store + "/.staging-4e").constData(), 0600), 0);
    // A staging file opened and never released counts as live, so the first sweep leaves it.
    const auto live = openStagingFile(QFile::encodeName(store + "/Rock"), uploadPrefix);
    ASSERT_TRUE(live);
    ::close(live->fd);
    const auto released = createStagingFile(store + "/Song.mp3");
    ASSERT_TRUE(released);
    // A released staging file counts as abandoned and is removed by the sweep.
    releaseStagingFile(QFile::encodeName(*released));

    QStringList expected = treeContents(store);
    const QStringList removed = abandoned + QStringList({ QDir(store).relativeFilePath(*released) });
    // treeContents entries are compared by their text before the first ':', which is taken as the
    // relative path.
    expected.removeIf([&removed](const QString& entry) { return removed.contains(entry.section(u':', 0, 0)); });
    removeAbandonedStagingFiles(store);
    EXPECT_EQ(treeContents(store), expected);
    EXPECT_EQ(readTestFile(outside), "not the store's");

    // Once released, the formerly live file is removed by the next sweep.
    releaseStagingFile(live->path);
    removeAbandonedStagingFiles(store);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(live->path))) << "abandoned once released";
}
