/*
 * Tests song deletion and the favourite and playlist helpers against the library's real database
 * file and real files under the transfer folder. A deletion forgets the favourite and playlist
 * Songs rows of a file name only when no file of that name remains. It writes those rows in a
 * single committed transaction, and keeps everything when the file cannot be removed. The
 * remaining tests pin down addToFavorites' return value, the search order of locateSongFile and
 * how selectedSongs expands names into songs. Each helper opens its own Database on the same path,
 * so it sees what the code under test committed.
 */
#include "library/SongActions.h"

#include "LibraryFixture.h"
#include "library/LibraryScan.h"
#include "store/Database.h"
#include "store/FavoriteHelpers.h"
#include "store/Statements.h"

#include <QFileInfo>
#include <QtEndian>

class SongActionsTest : public LibraryFixture {
protected:
    // Each call adds a new playlist named "Mix" and puts the song name into whichever playlist has
    // the highest id, which is the one just inserted.
    void addToPlaylist(const QString& name)
    {
        Database db(library.globalDbPath());
        db.open();
        db.executeUpdate(Statements::insertPlaylist, { QString("Mix") });
        db.executeUpdate("insert into Songs (name,playlistsId) values (?,(select max(id) from Playlists))", { name });
    }
    // Returns -1 when the query fails or returns no row, so a broken query cannot pass for a count
    // of 0.
    int playlistRows(const QString& name)
    {
        Database db(library.globalDbPath());
        db.open();
        auto rs = db.executeQuery("select count(*) as n from Songs where name = ?", { name });
        return rs && rs->next() ? static_cast<int>(rs->longForColumn("n")) : -1;
    }
    bool favorite(const QString& name)
    {
        Database db(library.globalDbPath());
        return isFavorite(name, db);
    }
    songInfoModel song(const QString& path) { return songInfoModel::init(path); }
    // The file change counter of the database header: each committed write transaction of a
    // rollback-journal database moves it on by one.
    quint32 committedWrites()
    {
        // With no database path the name is empty, the open fails, and the result is 0.
        QFile file(library.globalDbPath().value_or(QString()));
        const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(28) : QByteArray();
        // Bytes 24 to 27 of the 28-byte header, read as a big-endian number. A header shorter than
        // 28 bytes gives 0.
        return header.size() == 28 ? qFromBigEndian<quint32>(header.constData() + 24) : 0;
    }
};

TEST_F(SongActionsTest, DeletingTheLastFileOfANameForgetsItsFavouriteAndPlaylistRows)
{
    const QString path = touch("a.mp3");
    addToFavorites(song(path));
    addToPlaylist("a.mp3");
    {
        Database db(library.globalDbPath());
        db.open();
        // A playlist named exactly like the song, to show that deletion removes song rows and not
        // playlists that share the name.
        db.executeUpdate(Statements::insertPlaylist, { QString("a.mp3") });
    }

    deleteSongs({ song(path) });

    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(favorite("a.mp3"));
    EXPECT_EQ(playlistRows("a.mp3"), 0);
    Database db(library.globalDbPath());
    db.open();
    auto rs = db.executeQuery(Statements::countPlaylistsNamed, { QString("a.mp3") });
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->stringForColumn("count"), "1") << "a playlist named like the song stays";
}

TEST_F(SongActionsTest, DeletingManySongsForgetsTheirRowsInOneTransaction)
{
    QList<songInfoModel> songs;
    for (int i = 0; i < 20; ++i) {
        songs.append(song(touch(QStringLiteral("song %1.mp3").arg(i))));
        addToFavorites(songs.last());
        addToPlaylist(*songs.last().songTitle);
    }
    const quint32 before = committedWrites();

    deleteSongs(songs);

    // Twenty songs, each with a favourite and a playlist row, still move the counter by exactly
    // one.
    EXPECT_EQ(committedWrites() - before, 1u);
    for (const songInfoModel& deleted : songs) {
        EXPECT_FALSE(favorite(*deleted.songTitle)) << qPrintable(*deleted.songTitle);
        EXPECT_EQ(playlistRows(*deleted.songTitle), 0) << qPrintable(*deleted.songTitle);
    }
}

TEST_F(SongActionsTest, ASameNamedFileElsewhereKeepsTheRows)
{
    const QString root = touch("a.mp3");
    const QString other = touch("Live/a.mp3");
    addToFavorites(song(root));
    addToPlaylist("a.mp3");

    // Live/a.mp3 still carries the name, so the favourite and playlist rows stay. Only deleting
    // that second file clears the favourite.
    deleteSongs({ song(root) });

    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(favorite("a.mp3"));
    EXPECT_EQ(playlistRows("a.mp3"), 1);

    deleteSongs({ song(other) });
    EXPECT_FALSE(favorite("a.mp3"));
}

TEST_F(SongActionsTest, AFailedRemovalLosesNothing)
{
    QDir(transfer).mkdir("stuck.mp3"); // a folder: the file removal fails
    addToPlaylist("stuck.mp3");
    songInfoModel stuck = song(transfer + "/stuck.mp3");
    {
        Database db(library.globalDbPath());
        addFavorite("stuck.mp3", db);
    }

    // deleteSongs returns the songs that are gone. A folder cannot be removed as a file, so the
    // list is empty and the database rows stay.
    EXPECT_TRUE(deleteSongs({ stuck }).isEmpty()) << "a song whose file stays is not gone";

    EXPECT_TRUE(QFileInfo(transfer + "/stuck.mp3").isDir());
    EXPECT_EQ(playlistRows("stuck.mp3"), 1);
    EXPECT_TRUE(favorite("stuck.mp3"));
}

TEST_F(SongActionsTest, ASongWhoseFileIsAlreadyGoneStillLosesItsRows)
{
    const QString path = touch("gone.mp3");
    songInfoModel gone = song(path);
    addToFavorites(gone);
    QFile::remove(path);
    // A file that is already missing still counts as gone, so its rows are cleaned up.
    EXPECT_EQ(deleteSongs({ gone }).size(), 1);
    EXPECT_FALSE(favorite("gone.mp3"));
}

TEST_F(SongActionsTest, AddToFavoritesAnswersWhetherARowWasAdded)
{
    const songInfoModel s = song(touch("fav.mp3"));
    EXPECT_TRUE(addToFavorites(s));
    EXPECT_FALSE(addToFavorites(s));
}

TEST_F(SongActionsTest, LocateSongFilePrefersTheStoreRootThenTheFirstMatchAtAnyDepth)
{
    touch("deep/er/x.mp3");
    // Only the nested copy exists, so it is found at any depth. Once a copy is placed at the root,
    // the root copy wins. The name match is case-sensitive.
    EXPECT_EQ(locateSongFile("x.mp3"), transfer + "/deep/er/x.mp3");
    touch("x.mp3");
    EXPECT_EQ(locateSongFile("x.mp3"), transfer + "/x.mp3");
    EXPECT_EQ(locateSongFile("X.mp3"), std::nullopt);
    EXPECT_EQ(locateSongFile("missing.mp3"), std::nullopt);
}

TEST_F(SongActionsTest, SelectionTakesEverySongOfASelectedNameInListOrder)
{
    // The comma operator touches the three files first and then passes only transfer to allSongs,
    // so the scan sees all three.
    const QList<songInfoModel> songs = allSongs((touch("a.mp3"), touch("b.mp3"), touch("in/a.mp3"), transfer));
    // The name zzz.mp3 matches no song and adds nothing; a.mp3 brings in both of its files.
    const QList<songInfoModel> selected = selectedSongs(songs, { "a.mp3", "zzz.mp3" });
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0].songTitle, "a.mp3");
    EXPECT_EQ(selected[1].songTitle, "a.mp3");
    EXPECT_NE(selected[0].songLink, selected[1].songLink);
}
