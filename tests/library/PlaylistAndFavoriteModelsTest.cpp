/*
 * Tests the view models for favourites, for one playlist's songs and for the list of playlists,
 * against a real database. HeldLoads collects the background loads that the song view models
 * queue, and each test runs them by index with loads.run, so it controls which load finishes and
 * in what order. A PlayerEnvironment built on the fixture's engine supplies the favourite mark and
 * the player-screen state that trigger favourite reloads. Rows are inserted with the app's own
 * statements through the exec helper.
 */
#include "library/FavoritesViewModel.h"
#include "library/PlaylistSongsViewModel.h"
#include "library/PlaylistsViewModel.h"

#include "LibraryFixture.h"
#include "playback/PlayerEnvironment.h"
#include "store/FavoriteHelpers.h"
#include "store/Statements.h"

#include <QCoreApplication>

namespace {
// Gives paths relative to root by cutting off root and the slash after it.
QStringList links(const SongQueue& songs, const QString& root)
{
    QStringList result;
    for (const songInfoModel& s : songs)
        result << s.songLink->mid(root.size() + 1);
    return result;
}
} // namespace

class StoredListsTest : public LibraryFixture {
protected:
    // Fails the test with SQLite's message if the statement does not run; the ASSERT returns only
    // from this helper, not from the test.
    void exec(const char* sql, const std::vector<SqlValue>& values = {})
    {
        Database db(library.globalDbPath());
        db.open();
        ASSERT_TRUE(db.executeUpdate(sql, values)) << db.lastErrorMessage().toStdString();
    }
    HeldLoads loads;
    PlayerEnvironment player { library.player().engine() };
};

TEST_F(StoredListsTest, FavouritesKeepTableOrderAndSkipNamesWithoutAFile)
{
    touch("one.mp3");
    touch("Deep/three.mp3");
    // two.mp3 has no file, so it is dropped; three.mp3 is still found inside Deep, so names are
    // matched below the top level too.
    for (const char* name : { "one.mp3", "two.mp3", "three.mp3" })
        exec(Statements::insertFavorite, { QString(name) });
    FavoritesViewModel model(player, loads.runner());
    model.load();
    loads.run(0);
    EXPECT_EQ(links(model.songs(), transfer), QStringList({ "one.mp3", "Deep/three.mp3" }));

    // Removing a song queues a second load, at index 1, which publishes the shorter list.
    model.remove(model.songs().first());
    loads.run(1);
    EXPECT_EQ(links(model.songs(), transfer), QStringList({ "Deep/three.mp3" }));
}

TEST_F(StoredListsTest, OnlyTheNewestFavouritesLoadPublishes)
{
    touch("one.mp3");
    FavoritesViewModel model(player, loads.runner());
    // Two loads are queued, the first before the favourite exists. Running the newer one first and
    // the older one last still leaves one song, so the stale result is ignored.
    model.load();
    exec(Statements::insertFavorite, { QString("one.mp3") });
    model.load();
    loads.run(1);
    loads.run(0);
    EXPECT_EQ(model.songs().size(), 1);
}

TEST_F(StoredListsTest, PlaylistSongsRemoveEveryRowOfTheName)
{
    touch("a.mp3");
    touch("b.mp3");
    exec(Statements::insertPlaylist, { QString("Road") });
    // The rows are a, gone, b and a: gone has no file and is skipped, while the duplicate a
    // appears twice.
    for (const char* name : { "a.mp3", "gone.mp3", "b.mp3", "a.mp3" })
        exec(Statements::insertSongIntoPlaylist, { QString(name), qint64(1) });
    PlaylistSongsViewModel model(PlaylistsModel(1, QString("Road"), QString("4")), loads.runner());
    model.load();
    loads.run(0);
    EXPECT_EQ(links(model.songs(), transfer), QStringList({ "a.mp3", "b.mp3", "a.mp3" }));

    // Removing the last a removes by name, so both a rows go and only b is left.
    model.remove(model.songs().last());
    loads.run(1);
    EXPECT_EQ(links(model.songs(), transfer), QStringList({ "b.mp3" }));
}

TEST_F(StoredListsTest, PlaylistsSortByCodePointsStablyAndDeletingTakesTheirSongs)
{
    // The playlists get ids 1 to 5 in insertion order, and the one song row belongs to the second
    // Zoo, id 5. Sorting by code point puts R before Z before a before r, and the two Zoos keep
    // their id order.
    for (const char* name : { "apple", "Zoo", "rock", "Rock", "Zoo" })
        exec(Statements::insertPlaylist, { QString(name) });
    exec(Statements::insertSongIntoPlaylist, { QString("x.mp3"), qint64(5) });
    PlaylistsViewModel model;
    model.load();
    QStringList order;
    for (const PlaylistsModel& p : model.playlists())
        order << *p.name + "#" + QString::number(*p.id) + ":" + *p.count;
    EXPECT_EQ(order, QStringList({ "Rock#4:0", "Zoo#2:0", "Zoo#5:1", "apple#1:0", "rock#3:0" }));

    // Index 2 is Zoo#5; deleting it takes its song row too, so whatever id Fresh receives, every
    // playlist must count 0.
    model.deletePlaylist(model.playlists()[2]);
    exec(Statements::insertPlaylist, { QString("Fresh") });
    model.load();
    for (const PlaylistsModel& p : model.playlists())
        EXPECT_EQ(p.count, "0") << p.name->toStdString() << " must not inherit the deleted playlist's songs";
}

TEST_F(StoredListsTest, FavouritesReloadOnThePlayersFavouriteMarkAndWhenThePlayerScreenCloses)
{
    touch("one.mp3");
    FavoritesViewModel model(player, loads.runner());
    // Marking a favourite queues a reload; presenting the player screen does not, and only closing
    // it does.
    player.setIsFavorite(true);
    EXPECT_EQ(loads.tasks.size(), 1);
    player.setIsPlayerPresented(true);
    EXPECT_EQ(loads.tasks.size(), 1) << "presenting the player screen is no reason to reload";

    exec(Statements::insertFavorite, { QString("one.mp3") });
    player.setIsPlayerPresented(false);
    ASSERT_EQ(loads.tasks.size(), 2);
    loads.run(1);
    EXPECT_EQ(links(model.songs(), transfer), QStringList({ "one.mp3" }));
    EXPECT_EQ(model.shownSongs()->count(), 1);

    // Clearing the mark queues a reload too.
    player.setIsFavorite(false);
    EXPECT_EQ(loads.tasks.size(), 3);
}

TEST_F(StoredListsTest, APlaylistRowWithoutAFileIsSkippedAndPlayingFollowsTheShownRows)
{
    touch("a.mp3");
    const QString c = touch("Deep/c.mp3");
    exec(Statements::insertPlaylist, { QString("Road") });
    for (const char* name : { "a.mp3", "gone.mp3", "c.mp3" })
        exec(Statements::insertSongIntoPlaylist, { QString(name), qint64(1) });
    PlaylistSongsViewModel model(PlaylistsModel(1, QString("Road"), QString("3")), loads.runner());
    model.load();
    loads.run(0);

    // Playing from c queues only the shown rows, a and c, makes c current at row 1, and names the
    // queue after the playlist.
    model.shownSongs()->playFrom(c);
    PlayerEnvironment& shared = PlayerEnvironment::shared();
    EXPECT_EQ(links(shared.queue(), transfer), QStringList({ "a.mp3", "Deep/c.mp3" }));
    EXPECT_EQ(shared.currentSong()->songLink, c);
    EXPECT_EQ(library.player().engine().currentIndexPath().row, 1);
    EXPECT_EQ(shared.playlistTitle(), "Road");
}

TEST_F(StoredListsTest, RemovingFromAPlaylistAsksFirst)
{
    const QString a = touch("a.mp3");
    exec(Statements::insertPlaylist, { QString("Road") });
    exec(Statements::insertSongIntoPlaylist, { QString("a.mp3"), qint64(1) });
    PlaylistSongsViewModel model(PlaylistsModel(1, QString("Road"), QString("1")), loads.runner());
    model.load();
    loads.run(0);

    // askRemove only records the target and builds its message; answering No clears it without
    // queueing a load.
    model.askRemove(a);
    EXPECT_TRUE(model.hasRemoveTarget());
    EXPECT_EQ(model.removeMessage(), "Do you want to remove a.mp3 from Road?");
    model.answerRemove(false);
    EXPECT_FALSE(model.hasRemoveTarget());
    EXPECT_EQ(loads.tasks.size(), 1) << "\"No\" changes nothing";

    model.askRemove(a);
    // Yes removes the row and queues a reload at index 1.
    model.answerRemove(true);
    ASSERT_EQ(loads.tasks.size(), 2);
    loads.run(1);
    EXPECT_TRUE(model.songs().isEmpty());
}

TEST_F(StoredListsTest, DeletingAPlaylistAsksFirst)
{
    exec(Statements::insertPlaylist, { QString("Road trip") });
    PlaylistsViewModel model;
    model.load();
    // playlistAt hands back the playlist as a QVariant, which askDelete accepts just as QML would
    // pass it.
    const QVariant roadTrip = model.shownPlaylists()->playlistAt(0);

    model.askDelete(roadTrip);
    EXPECT_EQ(model.deleteMessage(), "Do you want to delete Road trip playlist.");
    model.answerDelete(false);
    EXPECT_FALSE(model.hasDeleteTarget());
    EXPECT_EQ(model.playlists().size(), 1);

    model.askDelete(roadTrip);
    // Yes deletes at once: no held load is involved, so the list is empty straight away.
    model.answerDelete(true);
    EXPECT_TRUE(model.playlists().isEmpty());
}
