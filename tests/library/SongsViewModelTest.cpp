/*
 * Tests SongsViewModel with loads that a HeldLoads runner keeps queued until a test runs them, so
 * each test picks when loads finish and in what order. The tests cover which load may publish, the
 * one-time seeding of sample songs, and searching and ordering by the sort field in both view
 * modes. The last tests check FolderEntry subtitles, viewModeFromText and FolderSongsViewModel on
 * a missing folder. LibraryFixture supplies touch() and the transfer folder. SetUp stores
 * FirstTimeOpen, and the seeding test removes it to get sample songs.
 */
#include "library/SongsViewModel.h"
#include "library/FolderSongsViewModel.h"

#include "LibraryFixture.h"
#include "platform/core/UserDefaults.h"
#include "support/SongTitles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// Builds a song under a path that does not exist, for the methods that take a record and never
// read the file. An empty name or artist becomes no value, so record("x.mp3", "Title X", "") has
// no artist. createdAt counts seconds since the epoch in UTC.
songInfoModel record(QString title, QString name = {}, QString artist = {}, qint64 createdAt = 0)
{
    songInfoModel s = songInfoModel::init("/nonexistent/" + title);
    // No value, not an empty string, is what makes detailText fall back to "unknown" for the
    // Artist field below.
    s.name = name.isEmpty() ? std::optional<QString>() : name;
    s.artist = artist.isEmpty() ? std::optional<QString>() : artist;
    s.creationDate = QDateTime::fromSecsSinceEpoch(createdAt, Qt::UTC);
    return s;
}
} // namespace

class SongsViewModelTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // With this key present, loads in the other tests add no sample songs beside the touched
        // files.
        UserDefaults::standard().setValue("FirstTimeOpen", true);
    }
    // Keeps each task the model submits. tasks.size() counts them, and run(i) runs the i-th one in
    // the order load() queued them.
    HeldLoads loads;
};

// Two loads are queued, and the second, in file system mode, is finished first.
TEST_F(SongsViewModelTest, OnlyTheNewestLoadPublishesAndEndsLoading)
{
    touch("a.mp3");
    touch("Folder/b.mp3");
    SongsViewModel model(loads.runner());
    model.load();
    model.setViewMode(SongsViewModel::ViewMode::fileSystem);
    model.load();
    ASSERT_EQ(loads.tasks.size(), 2);
    EXPECT_TRUE(model.isLoading());

    // Task 1 is the file system load: it alone fills rootSongs and folders, and as the newest it
    // ends loading.
    loads.run(1);
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(titles(model.rootSongs()), QStringList({ "a.mp3" }));
    ASSERT_EQ(model.folders().size(), 1);
    EXPECT_EQ(model.folders().first().songCount, 1);

    loads.run(0); // the older All Songs load ends last and is dropped
    // songs() and folders() still hold what the newer load gave, and loadToken counts both load()
    // calls.
    EXPECT_EQ(titles(model.songs()), QStringList({ "a.mp3" }));
    EXPECT_EQ(model.folders().size(), 1);
    EXPECT_EQ(model.loadToken(), 2);
}

// Finishing an outdated load must not clear isLoading while a newer one is still queued.
TEST_F(SongsViewModelTest, DroppedLoadLeavesLoadingForTheNewerOne)
{
    SongsViewModel model(loads.runner());
    model.load();
    model.load();
    loads.run(0);
    EXPECT_TRUE(model.isLoading());
    loads.run(1);
    EXPECT_FALSE(model.isLoading());
}

TEST_F(SongsViewModelTest, SeedsTheSampleSongsOnceAndNeverReplacesAFile)
{
    // Without the key the load acts as a first open and seeds the samples.
    UserDefaults::standard().removeObject("FirstTimeOpen");
    const QString existing = touch("Evening Lights.mp3");
    SongsViewModel model(loads.runner());
    model.load();
    EXPECT_TRUE(QFileInfo(transfer + "/Morning Walk.mp3").size() > 0);
    // touch() made the file empty, so a size of 0 shows the sample of that name did not overwrite
    // it.
    EXPECT_EQ(QFileInfo(existing).size(), 0) << "an existing file is never replaced";
    EXPECT_TRUE(QFileInfo(transfer + "/Morning Walk.mp3").isWritable());

    QFile::remove(transfer + "/Morning Walk.mp3");
    model.load();
    // The sample removed after the first seeding is not brought back by the next load.
    EXPECT_FALSE(QFileInfo::exists(transfer + "/Morning Walk.mp3"));
}

TEST_F(SongsViewModelTest, SearchSortAndDetailFollowTheSortField)
{
    SongsViewModel model(loads.runner());
    // songs_ is filled through a load of real files; records here come from the same builder.
    touch("b.mp3");
    touch("A.mp3");
    touch("c.mp3");
    model.load();
    loads.run(0);
    // The default order is ascending by file name, ignoring case: "A.mp3" sorts before "b.mp3".
    ASSERT_EQ(titles(model.filteredSongs()), QStringList({ "A.mp3", "b.mp3", "c.mp3" }));

    model.setAscending(false);
    EXPECT_EQ(titles(model.filteredSongs()), QStringList({ "c.mp3", "b.mp3", "A.mp3" }));
    model.setAscending(true);
    model.setSearchText("B");
    EXPECT_EQ(titles(model.filteredSongs()), QStringList({ "b.mp3" }));
    model.setSortField("Title");
    // These files carry no metadata title, so "B" matches none of them.
    EXPECT_TRUE(model.filteredSongs().isEmpty()) << "with Title, only the metadata title is searched";
    model.setSearchText("unknown");
    // A song without a title is searched as "unknown", so all three match.
    EXPECT_EQ(model.filteredSongs().size(), 3);

    struct Case {
        QString field, detail;
    };
    const songInfoModel s = record("x.mp3", "Title X", "");
    // detailText follows the sort field: the metadata title, the artist or "unknown" when it is
    // missing, and "unknown" for a field it does not know.
    for (const Case& c : { Case { "Title", "Title X" }, Case { "Artist", "unknown" }, Case { "Bogus", "unknown" } }) {
        model.setSortField(c.field);
        EXPECT_EQ(model.detailText(s), c.detail) << c.field.toStdString();
    }
    model.setSortField("Name");
    // With Name the detail is the file's size text.
    EXPECT_EQ(model.detailText(s), s.songSize());
}

TEST_F(SongsViewModelTest, OrdersByTheChosenKeyStably)
{
    SongsViewModel model(loads.runner());
    // The dates are made in local time from a calendar day. March 2 is earlier than April 10, so
    // ordering by moment puts march first.
    const songInfoModel march = record("a.mp3", "", "Zed", QDateTime(QDate(2024, 3, 2), {}).toSecsSinceEpoch());
    const songInfoModel april = record("b.mp3", "", "Zed", QDateTime(QDate(2024, 4, 10), {}).toSecsSinceEpoch());
    model.setSortField("Date");
    EXPECT_TRUE(model.isOrderedBefore(march, april)) << "by the moment, not the text";
    EXPECT_FALSE(model.isOrderedBefore(april, march));
    model.setSortField("Artist");
    // Both songs have the artist "Zed", so neither is ordered before the other, in either
    // direction.
    EXPECT_FALSE(model.isOrderedBefore(march, april)) << "equal keys are not ordered";
    model.setAscending(false);
    EXPECT_FALSE(model.isOrderedBefore(april, march));

    // Untagged songs share the artist "unknown": the shown list keeps them in title order both ways.
    for (const char* name : { "b.mp3", "a.mp3", "c.mp3" })
        touch(name);
    model.load();
    loads.run(0);
    // The three songs tie on "unknown", and the shown list breaks the tie by title, unchanged by
    // the direction.
    for (const bool ascending : { true, false }) {
        model.setAscending(ascending);
        EXPECT_EQ(titles(model.filteredSongs()), QStringList({ "a.mp3", "b.mp3", "c.mp3" })) << ascending;
    }
}

// Finds folders and root songs by name, ignoring case: "rock" matches the folder Rock and "rock
// song.mp3", not pop.mp3 or the empty Jazz.
TEST_F(SongsViewModelTest, FileSystemListsFilterWithoutResorting)
{
    touch("Rock/x.mp3");
    QDir(transfer).mkdir("Jazz");
    touch("rock song.mp3");
    touch("pop.mp3");
    SongsViewModel model(loads.runner());
    model.setViewMode(SongsViewModel::ViewMode::fileSystem);
    model.load();
    loads.run(0);
    model.setSearchText("rock");
    ASSERT_EQ(model.filteredFolders().size(), 1);
    EXPECT_EQ(model.filteredFolders().first().name, "Rock");
    // Rock holds only x.mp3, hence "1 song".
    EXPECT_EQ(model.filteredFolders().first().folderSubtitle(), "1 song");
    EXPECT_EQ(titles(model.filteredRootSongs()), QStringList({ "rock song.mp3" }));
}

TEST(FolderEntry, SubtitleJoinsCounts)
{
    struct Case {
        qint64 songs, folders;
        QString text;
    };
    // Each count is pluralised on its own, the two are joined by " · ", and a zero count is left
    // out; with both zero the text is "Empty".
    for (const Case& c : { Case { 1, 0, "1 song" }, Case { 2, 1, "2 songs \u00B7 1 folder" },
             Case { 0, 3, "3 folders" }, Case { 0, 0, "Empty" }, Case { 1, 1, "1 song \u00B7 1 folder" } }) {
        FolderEntry e { "p", "n", "p", c.songs, c.folders };
        EXPECT_EQ(e.folderSubtitle(), c.text);
    }
}

TEST(ViewMode, ParsesOnlyItsTwoTexts)
{
    EXPECT_EQ(SongsViewModel::viewModeFromText("All Songs"), SongsViewModel::ViewMode::allSongs);
    EXPECT_EQ(SongsViewModel::viewModeFromText("File System"), SongsViewModel::ViewMode::fileSystem);
    // Parsing is exact, so a text in another case gives no mode.
    EXPECT_EQ(SongsViewModel::viewModeFromText("all songs"), std::nullopt);
}

TEST_F(SongsViewModelTest, FolderModelOfAMissingFolderIsEmpty)
{
    // The folder does not exist, yet loading still goes through the held runner and ends with
    // empty lists.
    FolderSongsViewModel model(FolderRoute { transfer + "/missing", "missing" }, loads.runner());
    model.load();
    EXPECT_TRUE(model.isLoading());
    loads.run(0);
    EXPECT_FALSE(model.isLoading());
    EXPECT_TRUE(model.songs().isEmpty());
    EXPECT_TRUE(model.subfolders().isEmpty());
}
