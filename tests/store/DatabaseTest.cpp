/*
 * Checks the Database wrapper against a writable copy of the bundled database in a temporary
 * folder. Parameters bind in the order given, and columns are read by name. A missing value binds
 * and reads as null, and deleting a playlist removes its songs. Failures are reported through
 * lastErrorMessage.
 */
#include "store/Database.h"
#include "store/Statements.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("DB_Tunevale.db");
        QFile::copy(":/database/DB_Tunevale.db", path);
        // A file copied out of the resources is read-only, so it is made writable before any
        // updates.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db.emplace(path);
        ASSERT_TRUE(db->open());
    }

    qint64 createPlaylist(const QString& name)
    {
        EXPECT_TRUE(db->executeUpdate(Statements::insertPlaylist, { name }));
        // The newest playlist has the largest id, which is read with max(id).
        auto rs = db->executeQuery("SELECT max(id) as id FROM Playlists");
        EXPECT_TRUE(rs && rs->next());
        return rs->longForColumn("id");
    }

    QTemporaryDir dir;
    QString path;
    std::optional<Database> db;
};

TEST_F(DatabaseTest, BindsInOrderAndReadsColumnsByName)
{
    const qint64 rock = createPlaylist("Rock");
    ASSERT_TRUE(db->executeUpdate(Statements::insertSongIntoPlaylist, { QString("a.mp3"), rock }));
    ASSERT_TRUE(db->executeUpdate(Statements::insertSongIntoPlaylist, { QString("b.mp3"), rock }));

    auto rs = db->executeQuery(Statements::selectPlaylistsWithSongCount);
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->longForColumn("id"), rock);
    EXPECT_EQ(rs->stringForColumn("name"), "Rock");
    EXPECT_EQ(rs->stringForColumn("songcount"), "2");
    // A column the result does not have reads as absent.
    EXPECT_EQ(rs->stringForColumn("no such column"), std::nullopt);
    EXPECT_FALSE(rs->next());
}

TEST_F(DatabaseTest, MissingIdBindsNullAndNullReadsAsAbsent)
{
    createPlaylist("Rock");
    // sqlValue(std::nullopt) binds NULL, so the rename's id condition matches no row.
    ASSERT_TRUE(db->executeUpdate(Statements::renamePlaylist, { QString("Jazz"), sqlValue(std::nullopt) }));
    // SqlValue() also binds NULL, so this playlist's name reads back as absent.
    ASSERT_TRUE(db->executeUpdate("insert into Playlists (name) values (?)", { SqlValue() }));

    auto rs = db->executeQuery("SELECT name FROM Playlists ORDER BY id");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->stringForColumn("name"), "Rock"); // "id = NULL" matches nothing
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->stringForColumn("name"), std::nullopt);
}

TEST_F(DatabaseTest, DeletedPlaylistTakesItsSongsAndItsIdIsNeverReused)
{
    createPlaylist("Old");
    const qint64 newest = createPlaylist("Newest");
    ASSERT_TRUE(db->executeUpdate(Statements::insertSongIntoPlaylist, { QString("a.mp3"), newest }));
    // Deletes the playlist with the highest id, which is the one a reused id would be given again.
    ASSERT_TRUE(db->executeUpdate(Statements::deletePlaylist, { newest }));

    const qint64 fresh = createPlaylist("Fresh");
    EXPECT_GT(fresh, newest);
    auto rs = db->executeQuery("SELECT count(*) as n FROM Songs");
    ASSERT_TRUE(rs && rs->next());
    // The song of the deleted playlist went with it.
    EXPECT_EQ(rs->longForColumn("n"), 0);
}

TEST(Database, FailuresAreReportedAndWithoutPathItIsAnEmptyMemoryDatabase)
{
    // Without a path, the database lives in memory with no tables, so every statement fails once
    // it is open.
    Database db(std::nullopt);
    EXPECT_FALSE(db.executeQuery(Statements::selectFavorites)) << "not open";
    ASSERT_TRUE(db.open());
    EXPECT_FALSE(db.executeQuery(Statements::selectFavorites));
    EXPECT_TRUE(db.lastErrorMessage().contains("no such table: Favorite")) << db.lastErrorMessage().toStdString();
    EXPECT_FALSE(db.executeUpdate(Statements::insertFavorite, { QString("a.mp3") }));
    db.close();
    EXPECT_FALSE(db.isOpen());
}
