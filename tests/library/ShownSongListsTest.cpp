/*
 * Tests the song lists as the screens show them, through SongsViewModel, FolderSongsViewModel and
 * the SongListModel each exposes. Files with chosen tags are written under the fixture's transfer
 * folder. Each load is handed to a HeldLoads runner and lands only when the test calls run with
 * that task's index, so every test calls load, then run, and only then changes sort, search or
 * selection. The checks cover what each row shows, what a tap puts in the shared PlayerEnvironment
 * queue, and that list changes reach views as row moves, removals and insertions rather than model
 * resets.
 */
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
    // The base fixture's setup runs first, so this user-defaults value is set on top of the
    // library the fixture has already prepared.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        UserDefaults::standard().setValue("FirstTimeOpen", true);
    }
    // Creates any missing parent folders, then writes a fixture file whose only tag is the title.
    // An empty string from writeAudioFixture means the write succeeded. The absolute path is
    // returned so that tests can pass it to playFrom, toggle or compare it with a song's link.
    QString song(const QString& relative, const QString& title)
    {
        const QString path = transfer + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_EQ(writeAudioFixture(path, { .tags = { { "title", title } } }), "");
        return path;
    }

public:
    // Reads one role of every row as text, in row order. It is public because the SongListModel
    // test below does not use this fixture.
    static QStringList column(const SongListModel& list, SongListModel::Role role)
    {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row)
            values << list.data(list.index(row), role).toString();
        return values;
    }

protected:
    // Cuts the transfer folder and the slash after it from each link. For example, with transfer
    // "/t", the link "/t/Live/c.mp3" gives "Live/c.mp3".
    QStringList relative(const SongQueue& songs) const
    {
        QStringList paths;
        for (const songInfoModel& s : songs)
            paths << s.songLink->mid(transfer.size() + 1);
        return paths;
    }
    // Holds each task the view models give their runner; run(i) runs the i-th one and tasks counts
    // them, so the test decides when a load or deletion finishes.
    HeldLoads loads;
};

// The search matches the Title sort field, which is the title tag. Of the titles Delta, Alpha,
// Charlie, Bravo and Xray, only Charlie, Bravo and Xray contain "r". Sorted down they give x.mp3,
// c.mp3, d.mp3, while the main column shows file names.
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

    // d.mp3 is third in the shown list, so the queue is the whole shown list and the engine's
    // current row is 2.
    shown.playFrom(bravo);
    PlayerEnvironment& player = PlayerEnvironment::shared();
    EXPECT_EQ(relative(player.queue()), QStringList({ "x.mp3", "Live/c.mp3", "d.mp3" }));
    // The queue is the shown list itself: the screen's own records, none copied.
    for (const songInfoModel& queued : player.queue()) {
        const auto at = indexOfSong(model.songs(), queued.songLink);
        ASSERT_TRUE(at);
        EXPECT_EQ(&queued, &model.songs().at(*at));
    }
    EXPECT_EQ(player.currentSong()->songLink, bravo);
    EXPECT_EQ(library.player().engine().currentIndexPath().row, 2);
    EXPECT_EQ(player.playlistTitle(), "Songs");

    // A link that is not in the list falls back to the first shown row, x.mp3.
    shown.playFrom(transfer + "/nowhere.mp3");
    EXPECT_EQ(player.currentSong()->songTitle, "x.mp3") << "an unknown song plays the list from its start";
}

// The titles sorted down are Zulu, Same, Same, Same, Bravo and Alpha. The three Same rows stay in
// scan order a, c, e. Deleting a, c and b removes rows 1 and 2 as one run and row 5 as another.
TEST_F(ShownSongListsTest, DeletedSongsLeaveTheListRowByRowWithoutALoad)
{
    for (const auto& [name, title] : { std::pair { "a.mp3", "Same" }, { "b.mp3", "Alpha" }, { "c.mp3", "Same" },
             { "d.mp3", "Bravo" }, { "e.mp3", "Same" }, { "f.mp3", "Zulu" } })
        song(name, title);
    SongsViewModel model(loads.runner());
    model.load();
    loads.run(0);
    model.setSortField("Title");
    model.setAscending(false);
    SongListModel& shown = *model.shownSongs();
    ASSERT_EQ(column(shown, SongListModel::SongTitleRole),
        QStringList({ "f.mp3", "a.mp3", "c.mp3", "e.mp3", "d.mp3", "b.mp3" }));
    // Warning mode reports model contract breaks as warnings instead of stopping the test; the
    // signal spies carry the actual checks.
    QAbstractItemModelTester tester(&shown, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy removed(&shown, &QAbstractItemModel::rowsRemoved);
    QSignalSpy otherChanges[]
        = { { &shown, &QAbstractItemModel::modelReset }, { &shown, &QAbstractItemModel::rowsInserted },
              { &shown, &QAbstractItemModel::layoutChanged }, { &shown, &QAbstractItemModel::dataChanged } };

    SongListActions& actions = *model.actions();
    actions.selectOrCancel();
    for (const char* name : { "a.mp3", "c.mp3", "b.mp3" })
        actions.toggle(transfer + "/" + name);
    actions.askBulkDelete();
    actions.answerBulkDelete(true);
    // The deletion is the most recently queued task. If a rescan were triggered, the task count
    // would grow after it runs.
    const qsizetype tasks = loads.tasks.size();
    loads.run(static_cast<int>(tasks - 1));
    EXPECT_EQ(loads.tasks.size(), tasks) << "the library is not scanned again";
    EXPECT_EQ(column(shown, SongListModel::SongTitleRole), QStringList({ "f.mp3", "e.mp3", "d.mp3" }));
    ASSERT_EQ(removed.count(), 2) << "a removal for each run of rows";
    // mid(1) drops the parent index and keeps first and last. The lower run, rows 5 to 5, is
    // removed before rows 1 to 2, so the earlier row numbers stay valid while the signals are
    // sent.
    EXPECT_EQ(removed[0].mid(1), QVariantList({ 5, 5 }));
    EXPECT_EQ(removed[1].mid(1), QVariantList({ 1, 2 }));
    for (const QSignalSpy& spy : otherChanges)
        EXPECT_EQ(spy.count(), 0);

    // The sorted orders lost the songs too; the run of equal titles now starts at e.mp3.
    model.setAscending(true);
    EXPECT_EQ(column(shown, SongListModel::SongTitleRole), QStringList({ "d.mp3", "e.mp3", "f.mp3" }));
    model.setAscending(false);
    EXPECT_EQ(column(shown, SongListModel::SongTitleRole), QStringList({ "f.mp3", "e.mp3", "d.mp3" }));
}

// Live holds a, b and c directly, and d sits in Live/Deeper. Only the folder's own three files are
// queued, under the folder's given name "Live".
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
    EXPECT_EQ(library.player().engine().currentIndexPath().row, 2);
    EXPECT_EQ(player.playlistTitle(), "Live");
    // playAll plays the same list from its first row.
    folder.shownSongs()->playAll();
    EXPECT_EQ(library.player().engine().currentIndexPath().row, 0);
}

// Walks one model through its states. While loading it shows a loading text. A load with no files
// gives the no-songs text. A load with files gives no text. In the file-system mode a search with
// no matches names the search. A folder view shows its empty text both before and after a load of
// a missing folder.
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
    // Nothing matches "zz", yet All Songs shows its generic no-songs text.
    EXPECT_EQ(model.emptyText(), noSongs) << "All Songs has no text of its own for a search";

    // Switching mode starts a new load, held until run(2).
    model.changeViewMode(SongsViewModel::ViewMode::fileSystem);
    EXPECT_EQ(model.emptyText(), "Loading…");
    loads.run(2);
    EXPECT_EQ(model.emptyText(), "No results for \"zz\".");
    model.setSearchText("");
    EXPECT_EQ(model.emptyText(), "");
    // The transfer folder is emptied and recreated, so the next load finds nothing.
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

// What the shown list must hold: the songs whose field of the sort key contains the search, case
// ignored, stably sorted by the model's own order of two songs.
QStringList expectedLinks(const SongsViewModel& model)
{
    // The search runs against the text of the current sort field. The tag fields map to name,
    // album, artist and genre; any other field falls back to songTitle, the file name.
    const QString field = model.sortField();
    const auto searched = [&field](const songInfoModel& song) {
        const std::optional<QString>& text = field == "Title" ? song.name
            : field == "Album"                                ? song.album
            : field == "Artist"                               ? song.artist
            : field == "Genre"                                ? song.genre
                                                              : song.songTitle;
        // A missing tag counts as empty text. Empty text contains only the empty search, so an
        // untagged song drops out of any non-empty search on a tag field.
        return text.value_or(QString());
    };
    QList<songInfoModel> songs;
    for (const songInfoModel& song : model.songs()) {
        // QString::contains with CaseInsensitive, which compares the strings as they are, with no
        // Unicode normalisation; the shown list must agree with it for every search in the test.
        if (searched(song).contains(model.searchText(), Qt::CaseInsensitive))
            songs.append(song);
    }
    // stable_sort keeps scan order among songs that isOrderedBefore ranks equal, so the runs of
    // equal keys in the test pin down the model's tie order too.
    std::stable_sort(songs.begin(), songs.end(),
        [&model](const songInfoModel& a, const songInfoModel& b) { return model.isOrderedBefore(a, b); });
    QStringList links;
    for (const songInfoModel& song : songs)
        links << *song.songLink;
    return links;
}

TEST_F(ShownSongListsTest, SearchAndSortMoveRowsWithoutAReset)
{
    struct Song {
        QString path, title, artist, album, genre;
    };
    // Accents and letter case on both sides of a search, names equal but for their normal form,
    // and runs of equal keys in every field.
    for (const Song& s :
        { Song { "Éclair.mp3", "été", "Zoë", "B", "Rock" }, Song { "eclair.mp3", "Été", "zoe", "b", "rock" },
            Song { "Cafe\u0301.mp3", "ÉTÉ", "Zoë", "B", "Rock" }, Song { "Café.mp3", "apple", "Zoë", "a", "Jazz" },
            Song { "Apple.mp3", "Apple", "zoe", "B", "Jazz" }, Song { "Live/Apple.mp3", "Straße", "Ann", "a", "Rock" },
            Song { "zz.mp3", "", "", "", "" }, Song { "Deep/er/Zoë.mp3", "Zoë", "ann", "C", "rock" } }) {
        // Parent folders such as Deep/er are created before the file is written.
        const QString path = transfer + "/" + s.path;
        QDir().mkpath(QFileInfo(path).path());
        QList<std::pair<QString, QString>> tags;
        for (const auto& [key, value] : { std::pair { "title", s.title }, std::pair { "artist", s.artist },
                 std::pair { "album", s.album }, std::pair { "genre", s.genre } }) {
            // Empty values are left out, so zz.mp3 carries no tags at all and exercises the
            // missing-field paths of search and sort.
            if (!value.isEmpty())
                tags.append({ key, value });
        }
        ASSERT_EQ(writeAudioFixture(path, { .tags = tags }), "");
    }
    SongsViewModel model(loads.runner());
    SongListModel& shown = *model.shownSongs();
    // Fatal mode fails the test on the first broken model contract while rows move, so every
    // setting change below is also checked for consistent signals.
    QAbstractItemModelTester tester(&shown, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.load();
    loads.run(0);
    ASSERT_EQ(model.songs().size(), 8);
    QSignalSpy resets(&shown, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&shown, &QAbstractItemModel::layoutChanged);
    QSignalSpy removals(&shown, &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertions(&shown, &QAbstractItemModel::rowsInserted);

    // Each step changes one setting: a search only removes and inserts rows, a new order of the
    // same rows only moves them.
    const auto sortChange = [&](const std::function<void()>& change) {
        removals.clear();
        insertions.clear();
        change();
        EXPECT_EQ(removals.size() + insertions.size(), 0) << "a new order moves the rows it has";
        EXPECT_EQ(column(shown, SongListModel::SongLinkRole), expectedLinks(model));
    };
    qsizetype orderChanges = 0;
    for (const QString& field : model.filterOptions()) {
        sortChange([&] { model.setSortField(field); });
        for (const bool ascending : { true, false }) {
            sortChange([&] { model.setAscending(ascending); });
            // Counts the layout changes from the sort field and direction changes. The final check
            // needs at least one real move, so the no-removal checks cannot pass with an order
            // that never changed.
            orderChanges += layouts.size();
            // The searches cover composed and decomposed é, both letter cases, ß against STRASSE,
            // and x, which matches nothing in most fields.
            for (const char* search : { "", "é", "É", "e\u0301", "E", "zo", "ZOË", "apple", "STRASSE", "ß", "x" }) {
                layouts.clear();
                model.setSearchText(QString::fromUtf8(search));
                EXPECT_EQ(layouts.size(), 0) << "a search keeps the order: " << search;
                const QStringList links = column(shown, SongListModel::SongLinkRole);
                ASSERT_EQ(links, expectedLinks(model))
                    << field.toStdString() << (ascending ? " up, " : " down, ") << search;
                // The shown rows and the model's filteredSongs must always agree in count.
                EXPECT_EQ(links.size(), model.filteredSongs().size());
            }
            // Clearing the search and the layout spy before the next direction keeps search-driven
            // changes out of orderChanges.
            model.setSearchText("");
            layouts.clear();
        }
    }
    EXPECT_EQ(resets.size(), 0);
    EXPECT_GT(orderChanges, 0);

    model.setAscending(true);
    model.setSortField("Artist");
    // zz.mp3 has no artist tag, so its subtitle reads "unknown" once Artist is the sort field.
    EXPECT_EQ(column(shown, SongListModel::SubtitleRole),
        QStringList({ "Ann", "Zoë", "Zoë", "Zoë", "ann", "unknown", "zoe", "zoe" }))
        << "the subtitles follow the sort field";
    // Reloading the same files must leave the rows in the expected order and still cause no reset.
    model.load();
    loads.run(1);
    EXPECT_EQ(column(shown, SongListModel::SongLinkRole), expectedLinks(model)) << "a new load of the same files";
    EXPECT_EQ(resets.size(), 0);
}

// setRows shows the rows at the given positions of songs, in the given order. Each case sets the
// before rows, then the after rows: filling from empty, thinning out, refilling, reversing, a mix
// of kept, dropped and new rows, and clearing. The Fatal tester and the zero reset count require
// every step to be published as moves, removals and insertions.
TEST(SongListModel, PublishesEachChangeAsMovesRemovalsAndInsertions)
{
    QList<songInfoModel> songs;
    for (int i = 0; i < 8; ++i)
        songs.append(songInfoModel::init(QStringLiteral("/nonexistent/%1.mp3").arg(i)));
    struct Case {
        QList<qsizetype> before, after;
    };
    SongListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    for (const Case& c : { Case { {}, { 0, 1, 2, 3, 4, 5, 6, 7 } }, Case { { 0, 1, 2, 3, 4, 5, 6, 7 }, { 1, 2, 5, 7 } },
             Case { { 1, 2, 5, 7 }, { 0, 1, 2, 3, 4, 5, 6, 7 } }, Case { { 0, 1, 2, 3 }, { 3, 2, 1, 0 } },
             Case { { 0, 1, 2, 3, 4 }, { 6, 4, 0, 7, 2, 5 } }, Case { { 3, 1, 4 }, {} } }) {
        list.setRows(songs, c.before);
        list.setRows(songs, c.after);
        QStringList expected;
        for (const qsizetype position : c.after)
            expected << *songs.at(position).songLink;
        EXPECT_EQ(ShownSongListsTest::column(list, SongListModel::SongLinkRole), expected);
    }
    // Another list with records of the same files: rows are known by their links.
    const QList<songInfoModel> again { songs.at(2), songs.at(0) };
    list.setRows(songs, { 0, 1, 2 });
    list.setSongs(again);
    EXPECT_EQ(ShownSongListsTest::column(list, SongListModel::SongLinkRole),
        QStringList({ *songs.at(2).songLink, *songs.at(0).songLink }));
    EXPECT_EQ(resets.size(), 0);
}
