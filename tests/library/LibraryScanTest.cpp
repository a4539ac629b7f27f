/*
 * Tests the folder scans: which files count as audio, how songs and subfolders are ordered, and
 * how the recursive scans walk nested folders. It also checks how scans keep the shared
 * SongMetadataCache and its records file in step with the files found. The last two tests cover
 * the plain-text ordering helpers that the sorting rests on. Every scan runs on the fixture's
 * transfer folder, which starts out empty in each test.
 */
#include "library/LibraryScan.h"

#include "LibraryFixture.h"
#include "platform/core/FileAttributes.h"
#include "store/SongMetadataCache.h"
#include "support/SongTitles.h"

#include <QFileInfo>

#include <tuple>

namespace {
// Drops the folders so that expectations compare bare file names.
QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& p : paths)
        result << QFileInfo(p).fileName();
    return result;
}
} // namespace

using LibraryScanTest = LibraryFixture;

TEST_F(LibraryScanTest, TakesVisibleAudioFilesByLowerCasedExtensionOnly)
{
    // Of the files at the top level, only song.MP3 passes. Extensions are compared lower-cased,
    // names starting with a dot are skipped, and names with no extension or an empty one are
    // rejected.
    touch("song.MP3");
    touch("notes.txt");
    touch(".secret.mp3");
    touch("noextension");
    touch("trailingdot.");
    // A folder named like an audio file is a subfolder, not a song, yet the recursive scan
    // descends into it; the hidden folder is not entered, so buried.wav is never found.
    QDir(transfer).mkdir("album.mp3");
    touch("album.mp3/inside.flac");
    touch(".hidden/buried.wav");

    EXPECT_EQ(titles(songsInFolder(transfer)), QStringList({ "song.MP3" }));
    EXPECT_EQ(audioFileCount(transfer), 1);
    EXPECT_EQ(names(subfolderURLs(transfer)), QStringList({ "album.mp3" }));
    QStringList all = names(allAudioFileURLs(transfer));
    all.sort();
    EXPECT_EQ(all, QStringList({ "inside.flac", "song.MP3" }));
}

TEST_F(LibraryScanTest, EveryAcceptedExtensionCounts)
{
    // Twelve names are written but only ten count, so two of these extensions are not accepted.
    for (const QString ext : { "aac", "AC3", "aiff", "au", "Caf", "flac", "m4a", "mp3", "w64", "WAV", "ogg", "wma" })
        touch("a." + ext);
    EXPECT_EQ(audioFileCount(transfer), 10);
}

TEST_F(LibraryScanTest, SongsSortByCodePointsAndFoldersLikeAFileBrowser)
{
    // Songs sort by code point, so capitals come before lower case and é comes last. Folders sort
    // case-insensitively with numbers compared by value, so disc 2 comes before Disc 10.
    for (const QString name : { "b.mp3", "Z.mp3", "a.mp3", "B.mp3", "\u00e9.mp3" })
        touch(name);
    for (const QString folder : { "Disc 10", "disc 2", "Alpha", "beta" })
        QDir(transfer).mkdir(folder);

    EXPECT_EQ(titles(songsInFolder(transfer)), QStringList({ "B.mp3", "Z.mp3", "a.mp3", "b.mp3", "\u00e9.mp3" }));
    EXPECT_EQ(names(subfolderURLs(transfer)), QStringList({ "Alpha", "beta", "disc 2", "Disc 10" }));
}

TEST_F(LibraryScanTest, AllSongsFindsDeepSongsAndKeepsSameNamesInEnumerationOrder)
{
    // deep.mp3 comes first, and both same.mp3 files are kept, in the order the walk finds them.
    touch("one/two/three/deep.mp3");
    touch("x/same.mp3");
    touch("same.mp3");
    const QList<songInfoModel> songs = allSongs(transfer);
    EXPECT_EQ(titles(songs), QStringList({ "deep.mp3", "same.mp3", "same.mp3" }));
    EXPECT_EQ(songs.first().songLink, transfer + "/one/two/three/deep.mp3");
}

// A scan leaves the shared record cache holding the songs it found, and keeps them for the next
// launch.
TEST_F(LibraryScanTest, ScansKeepTheRecordsOfTheSongsFoundOnly)
{
    // keepRecordsIn ties the shared cache to the records file, so the counts below and the
    // reopened cache see the same records.
    SongMetadataCache& cache = SongMetadataCache::shared();
    const QString recordsFile = SongMetadataCache::recordsFilePath();
    cache.keepRecordsIn(recordsFile);
    touch("top.mp3");
    const QString gone = touch("gone.mp3");
    const QString renamed = touch("Folder/before.mp3");
    touch("Folder/Deeper/deep.mp3");
    ASSERT_EQ(allSongs(transfer).size(), 4);
    EXPECT_EQ(cache.count(), 4);
    EXPECT_TRUE(QFileInfo::exists(recordsFile));

    // One song is deleted and one is renamed inside Folder.
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(QFile::rename(renamed, transfer + "/Folder/after.mp3"));
    // The top level's scan forgets the top level's missing song only.
    EXPECT_EQ(titles(songsInFolder(transfer)), QStringList({ "top.mp3" }));
    EXPECT_EQ(cache.count(), 3);
    // Folder's scan drops before.mp3 and records after.mp3, so the count stays at three.
    EXPECT_EQ(titles(songsInFolder(transfer + "/Folder")), QStringList({ "after.mp3" }));
    EXPECT_EQ(cache.count(), 3);

    // A fresh cache reads the same file: every file still on disk matches its stored identity, so
    // the loader never runs and exactly three records remain.
    SongMetadataCache reopened;
    reopened.keepRecordsIn(recordsFile);
    int loads = 0;
    for (const QString& path : allAudioFileURLs(transfer))
        std::ignore = reopened.entry(path, FileIdentity::of(FileAttributes::ofItem(path)), [&] {
            ++loads;
            return SongMetadataCache::Entry {};
        });
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(reopened.count(), 3);
}

TEST_F(LibraryScanTest, MissingFolderGivesEmptyLists)
{
    // A folder that does not exist is not an error: each scan simply yields nothing.
    const QString missing = transfer + "/nope";
    EXPECT_TRUE(songsInFolder(missing).isEmpty());
    EXPECT_TRUE(subfolderURLs(missing).isEmpty());
    EXPECT_TRUE(allAudioFileURLs(missing).isEmpty());
    EXPECT_EQ(audioFileCount(missing), 0);
}

// A list that is already in order is left as it is: it still shares its items with the list it
// was copied from. One out of order is sorted into a list of its own.
TEST(PlainTextOrder, ASortedListStaysSharedWithItsSource)
{
    const QStringList sorted { "Alpha", "Beta", "Gamma" };
    QStringList copy = sorted;
    stableSortByPlainText(copy, [](const QString& text) { return text; });
    // Equal data pointers show that the already sorted copy was never detached.
    EXPECT_EQ(copy.constData(), sorted.constData());

    QStringList reversed = copy;
    // Passing false sorts in descending order; sorting detaches reversed and leaves sorted
    // untouched.
    stableSortByPlainText(
        reversed, [](const QString& text) { return text; }, false);
    EXPECT_EQ(reversed, (QStringList { "Gamma", "Beta", "Alpha" }));
    EXPECT_EQ(sorted, (QStringList { "Alpha", "Beta", "Gamma" }));
}

TEST(PlainTextOrder, ComparesNormalisedCodePoints)
{
    // Capital Z (U+005A) sorts below lower-case a (U+0061).
    EXPECT_TRUE(plainTextLess("Z", "a"));
    EXPECT_FALSE(plainTextLess("a", "a"));
    // Both directions return false, so the decomposed and precomposed forms count as equal.
    EXPECT_FALSE(plainTextLess("e\u0301", "\u00e9")) << "canonically equal";
    EXPECT_FALSE(plainTextLess("\u00e9", "e\u0301"));
    // U+FFFF is below U+1F3B5 as scalars, whereas by UTF-16 units the surrogate pair, which starts
    // with 0xD83C, would sort first.
    EXPECT_TRUE(plainTextLess("\uffff", "\U0001F3B5")) << "scalars, not UTF-16 units";
}
