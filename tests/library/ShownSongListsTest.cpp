#include "library/FolderSongsViewModel.h"
#include "library/SongsViewModel.h"

#include "LibraryFixture.h"
#include "generator/AudioFixture.h"
#include "platform/core/UserDefaults.h"
#include "playback/PlayerEnvironment.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// The lists as the screens show them: what a row says, and what a tap plays.
class ShownSongListsTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        UserDefaults::standard().setValue("FirstTimeOpen", true);
    }
    QString song(const QString& relative, const QString& title)
    {
        const QString path = transfer + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_EQ(writeAudioFixture(path, { .tags = { { "title", title } } }), "");
        return path;
    }
    static QStringList column(const SongListModel& list, SongListModel::Role role)
    {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row)
            values << list.data(list.index(row), role).toString();
        return values;
    }
    QStringList relative(const QList<songInfoModel>& songs) const
    {
        QStringList paths;
        for (const songInfoModel& s : songs)
            paths << s.songLink->mid(transfer.size() + 1);
        return paths;
    }
    HeldLoads loads;
};

TEST_F(ShownSongListsTest, ATapPlaysTheFilteredSortedListFromTheTappedSong)
{
    song("a.mp3", "Delta");
    song("b.mp3", "Alpha");
    song("Live/c.mp3", "Charlie");
    const QString bravo = song("d.mp3", "Bravo");
    song("x.mp3", "Xray");
    SongsViewModel model(loads.runner());
    model.load();
    loads.run(0);
    model.setSortField("Title");
    model.setAscending(false);
    model.setSearchText("r");
    SongListModel& shown = *model.shownSongs();
    ASSERT_EQ(column(shown, SongListModel::SongTitleRole), QStringList({ "x.mp3", "c.mp3", "d.mp3" }));
    EXPECT_EQ(column(shown, SongListModel::SubtitleRole), QStringList({ "Xray", "Charlie", "Bravo" }))
        << "the row's subtitle is the sort field";

    shown.playFrom(bravo);
    PlayerEnvironment& player = PlayerEnvironment::shared();
    EXPECT_EQ(relative(player.queue()), QStringList({ "x.mp3", "Live/c.mp3", "d.mp3" }));
    EXPECT_EQ(player.currentSong()->songLink, bravo);
    EXPECT_EQ(delegate.playbackEngine().currentIndexPath().row, 2);
    EXPECT_EQ(player.playlistTitle(), "Songs");

    shown.playFrom(transfer + "/nowhere.mp3");
    EXPECT_EQ(player.currentSong()->songTitle, "x.mp3") << "an unknown song plays the list from its start";
}

TEST_F(ShownSongListsTest, AFolderPlaysItsOwnSongsUnderItsName)
{
    touch("Live/a.mp3");
    touch("Live/b.mp3");
    const QString c = touch("Live/c.mp3");
    touch("Live/Deeper/d.mp3");
    FolderSongsViewModel folder({ transfer + "/Live", "Live" }, loads.runner());
    folder.load();
    loads.run(0);
    folder.shownSongs()->playFrom(c);
    PlayerEnvironment& player = PlayerEnvironment::shared();
    EXPECT_EQ(relative(player.queue()), QStringList({ "Live/a.mp3", "Live/b.mp3", "Live/c.mp3" }));
    EXPECT_EQ(delegate.playbackEngine().currentIndexPath().row, 2);
    EXPECT_EQ(player.playlistTitle(), "Live");
    folder.shownSongs()->playAll();
    EXPECT_EQ(delegate.playbackEngine().currentIndexPath().row, 0);
}

TEST_F(ShownSongListsTest, EmptyTextsOfEachMode)
{
    const QString noSongs = "No songs found.\nImport music from the Import tab.";
    SongsViewModel model(loads.runner());
    model.load();
    EXPECT_EQ(model.emptyText(), "Loading songs…");
    loads.run(0);
    EXPECT_EQ(model.emptyText(), noSongs);

    touch("a.mp3");
    model.load();
    loads.run(1);
    EXPECT_EQ(model.emptyText(), "");
    model.setSearchText("zz");
    EXPECT_EQ(model.emptyText(), noSongs) << "All Songs has no text of its own for a search";

    model.changeViewMode(SongsViewModel::ViewMode::fileSystem);
    EXPECT_EQ(model.emptyText(), "Loading…");
    loads.run(2);
    EXPECT_EQ(model.emptyText(), "No results for \"zz\".");
    model.setSearchText("");
    EXPECT_EQ(model.emptyText(), "");
    QDir(transfer).removeRecursively();
    QDir().mkpath(transfer);
    model.load();
    loads.run(3);
    EXPECT_EQ(model.emptyText(), noSongs);

    FolderSongsViewModel folder({ transfer + "/Missing", "Missing" }, loads.runner());
    EXPECT_EQ(folder.emptyText(), "This folder is empty.");
    folder.load();
    EXPECT_EQ(folder.emptyText(), "Loading…");
    loads.run(4);
    EXPECT_EQ(folder.emptyText(), "This folder is empty.");
}

TEST_F(ShownSongListsTest, RowsOfTheSameSongsInTheSameOrderChangeInPlace)
{
    touch("a.mp3");
    touch("b.mp3");
    SongsViewModel model(loads.runner());
    SongListModel& shown = *model.shownSongs();
    QAbstractItemModelTester tester(&shown, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.load();
    loads.run(0);
    QSignalSpy resets(&shown, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&shown, &QAbstractItemModel::dataChanged);

    model.setSortField("Artist");
    EXPECT_EQ(resets.size(), 0) << "equal artists keep the file-name order";
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(column(shown, SongListModel::SubtitleRole), QStringList({ "unknown", "unknown" }));

    model.setAscending(false);
    model.setSortField("Name");
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(column(shown, SongListModel::SongTitleRole), QStringList({ "b.mp3", "a.mp3" }));
}
