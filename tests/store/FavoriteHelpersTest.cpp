/*
 * Tests the favourite helpers on a writable copy of the bundled database. The add, remove, toggle
 * and isFavorite helpers leave a closed connection closed, while favoriteRowExists leaves an open
 * one open. A database without the Favorite table answers false to every question and prints each
 * failure.
 */
#include "store/FavoriteHelpers.h"

#include "support/ConsoleCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class FavoriteHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("DB_Tunevale.db");
        ASSERT_TRUE(QFile::copy(":/database/DB_Tunevale.db", path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Counts rows on a separate connection and answers -1 when the query fails.
    int rowsNamed(const QString& name)
    {
        Database db(path);
        db.open();
        auto rs = db.executeQuery("SELECT count(*) as n FROM Favorite WHERE name = ?", { name });
        return rs && rs->next() ? static_cast<int>(rs->longForColumn("n")) : -1;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(FavoriteHelpersTest, AddRemoveAndToggleAnswerTheStateAfterTheCall)
{
    Database db(path);
    EXPECT_FALSE(isFavorite("a.mp3", db));
    EXPECT_TRUE(addFavorite("a.mp3", db));
    // Adding again answers false, and the count below shows no second row.
    EXPECT_FALSE(addFavorite("a.mp3", db)) << "already a favourite: nothing inserted";
    EXPECT_EQ(rowsNamed("a.mp3"), 1);
    EXPECT_TRUE(isFavorite("a.mp3", db));
    EXPECT_FALSE(db.isOpen()) << "helpers close what they open";

    // Toggling answers the state after the call: first removed, then added back.
    EXPECT_FALSE(toggleFavorite("a.mp3", db));
    EXPECT_TRUE(toggleFavorite("a.mp3", db));
    EXPECT_EQ(rowsNamed("a.mp3"), 1);

    removeFavorite("a.mp3", db);
    removeFavorite("never.mp3", db);
    EXPECT_EQ(rowsNamed("a.mp3"), 0);
}

TEST_F(FavoriteHelpersTest, FavoriteRowExistsLeavesTheConnectionAsItWas)
{
    Database db(path);
    addFavorite("a.mp3", db);
    db.open();
    EXPECT_TRUE(favoriteRowExists("a.mp3", db));
    EXPECT_FALSE(favoriteRowExists("b.mp3", db));
    EXPECT_TRUE(db.isOpen());
}

TEST(FavoriteHelpers, WithoutTableFavoriteEveryAnswerIsNotAFavoriteAndFailuresArePrinted)
{
    QTemporaryDir dir;
    // The file does not exist beforehand, so the connection sees an empty database.
    Database db(dir.filePath("empty.db"));
    ConsoleCapture console;

    EXPECT_FALSE(isFavorite("a.mp3", db));
    EXPECT_FALSE(addFavorite("a.mp3", db));
    EXPECT_FALSE(toggleFavorite("a.mp3", db));

    ASSERT_FALSE(console.lines.isEmpty());
    EXPECT_TRUE(console.lines.contains("failed: no such table: Favorite")) << console.lines.join('|').toStdString();
}
