/*
 * Tests the sheet that adds songs to a stored playlist, or creates or renames one. The tests check
 * its alerts, its title and button text, its changed and dismissRequested signals, and the rows it
 * leaves in the library's global database. Each test configures the sheet with songs and an
 * optional playlist, either directly or through the QVariant setters QML uses, and calls appear()
 * before acting. The helpers read the database back through fresh Database connections, so each
 * check sees what the sheet actually wrote.
 */
#include "library/AddToPlaylistSheetModel.h"
#include "store/PlaylistTarget.h"

#include "LibraryFixture.h"
#include "store/Database.h"
#include "store/Statements.h"
#include "support/ConsoleCapture.h"

#include <SQLiteCpp/Database.h>

#include <QSignalSpy>

class AddToPlaylistSheetTest : public LibraryFixture {
protected:
    // Inserts a playlist with the app's own statement and returns the largest id in the table,
    // which is the new row's id as long as ids grow.
    qint64 makePlaylist(const QString& name)
    {
        Database db(library.globalDbPath());
        db.open();
        db.executeUpdate(Statements::insertPlaylist, { name });
        auto rs = db.executeQuery("select max(id) as id from Playlists");
        rs->next();
        return rs->longForColumn("id");
    }
    // Lists the stored song names of one playlist in query order, so a duplicate row would show up
    // twice; a null result set gives an empty list.
    QStringList rowsOf(qint64 playlist)
    {
        Database db(library.globalDbPath());
        db.open();
        QStringList names;
        auto rs = db.executeQuery(Statements::selectSongsOfPlaylist, { playlist });
        while (rs && rs->next())
            names << *rs->stringForColumn("name");
        return names;
    }
    QStringList playlistNames()
    {
        sheet.loadPlaylists();
        QStringList names;
        for (const PlaylistsModel& p : sheet.playlists())
            names << p.name.value_or("<none>");
        return names;
    }
    // Writes an empty file under the fixture's transfer folder and builds the song record from its
    // path.
    songInfoModel song(const QString& relative) { return songInfoModel::init(touch(relative)); }

    AddToPlaylistSheetModel sheet;
    // The spies belong to the fixture, so their counts start at zero in each test.
    QSignalSpy changed { &sheet, &AddToPlaylistSheetModel::changed };
    QSignalSpy dismissed { &sheet, &AddToPlaylistSheetModel::dismissRequested };
};

TEST_F(AddToPlaylistSheetTest, ALoneSongAlreadyInThePlaylistIsReportedAndNothingIsWritten)
{
    const qint64 mix = makePlaylist("Mix");
    sheet.configure({ song("a.mp3") }, std::nullopt);
    sheet.appear();
    EXPECT_FALSE(sheet.isCreating());
    // With one playlist, index 0 is Mix: the first add writes a row and dismisses the sheet.
    sheet.addSongs(0);
    EXPECT_EQ(rowsOf(mix), QStringList({ "a.mp3" }));
    EXPECT_EQ(dismissed.count(), 1);

    // Adding the same lone song again raises an alert and writes nothing, and both signal counts
    // stay at the first add's one.
    sheet.addSongs(0);
    EXPECT_TRUE(sheet.hasAlert());
    EXPECT_EQ(sheet.alertTitle(), "Alert!");
    EXPECT_EQ(sheet.alertMessage(), "Song already in playlist.");
    EXPECT_EQ(rowsOf(mix), QStringList({ "a.mp3" }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(AddToPlaylistSheetTest, SeveralSongsSkipThoseAlreadyThereSilentlyAndSameNamesOnce)
{
    const qint64 mix = makePlaylist("Mix");
    sheet.configure({ song("a.mp3") }, std::nullopt);
    sheet.appear();
    sheet.addSongs(0);

    // A second sheet, so that its own spy counts only its own dismissal.
    AddToPlaylistSheetModel several;
    several.configure({ song("a.mp3"), song("b.mp3"), song("Live/b.mp3") }, std::nullopt);
    several.appear();
    QSignalSpy severalDismissed(&several, &AddToPlaylistSheetModel::dismissRequested);
    // a.mp3 is already in Mix and is skipped without an alert; b.mp3 and Live/b.mp3 share a name,
    // so only one b.mp3 row is written, giving two rows in all.
    several.addSongs(0);
    EXPECT_FALSE(several.hasAlert());
    EXPECT_EQ(severalDismissed.count(), 1);
    EXPECT_EQ(rowsOf(mix), QStringList({ "a.mp3", "b.mp3" }));
}

TEST_F(AddToPlaylistSheetTest, NameRules)
{
    makePlaylist("Rock");
    // With no songs and no playlist, the sheet opens on the create form.
    sheet.configure({}, std::nullopt);
    sheet.appear();
    EXPECT_TRUE(sheet.isCreating()) << "the create use opens on the form";
    EXPECT_EQ(sheet.title(), "Add to Playlist");
    EXPECT_EQ(sheet.saveButtonTitle(), "Save");

    struct Case {
        QString name;
        QString alert;
    };
    // A name that is blank after trimming spaces and tabs, and one that duplicates an existing
    // name after trimming, are each refused with their own alert, and the form stays open.
    // clearAlert between cases stops one case's message from carrying into the next.
    for (const Case& c :
        { Case { "   \t ", "Enter playlist name." }, Case { "  Rock ", "Playlist name already exists." } }) {
        sheet.clearAlert();
        sheet.setNewName(c.name);
        sheet.savePlaylist();
        EXPECT_EQ(sheet.alertMessage(), c.alert) << c.name.toStdString();
        EXPECT_TRUE(sheet.isCreating());
    }
    // Refused saves emit no changed signal.
    EXPECT_EQ(changed.count(), 0);

    sheet.clearAlert();
    // Surrounding whitespace is trimmed before saving, so the stored name is Jazz and it is listed
    // after Rock.
    sheet.setNewName("  Jazz\t");
    sheet.savePlaylist();
    EXPECT_FALSE(sheet.hasAlert());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(playlistNames(), QStringList({ "Rock", "Jazz" }));
}

TEST_F(AddToPlaylistSheetTest, RenameToItsOwnNameSucceedsAndToAnotherIsRefused)
{
    makePlaylist("Rock");
    const qint64 jazz = makePlaylist("Jazz");
    // Passing a playlist puts the sheet into rename mode, prefilled with that playlist's current
    // name.
    sheet.configure({}, PlaylistsModel(jazz, QString("Jazz"), QString("0")));
    sheet.appear();
    EXPECT_EQ(sheet.newName(), "Jazz");
    EXPECT_EQ(sheet.title(), "Update Playlist");
    EXPECT_EQ(sheet.saveButtonTitle(), "Update");

    sheet.setNewName("Rock");
    sheet.savePlaylist();
    EXPECT_EQ(sheet.alertMessage(), "Playlist name already exists.");

    sheet.clearAlert();
    // The playlist's own name, after trimming, is not counted as a duplicate, so the save succeeds
    // and the list still holds two names.
    sheet.setNewName(" Jazz ");
    sheet.savePlaylist();
    EXPECT_FALSE(sheet.hasAlert());
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(playlistNames(), QStringList({ "Rock", "Jazz" }));
}

TEST_F(AddToPlaylistSheetTest, CreatingWhileAddingReturnsToTheListWithoutAddingTheSongs)
{
    sheet.configure({ song("a.mp3") }, std::nullopt);
    sheet.appear();
    EXPECT_EQ(sheet.playlistCount(), 0);
    // With songs given, the sheet opens on the list and createNewPlaylist switches it to the form;
    // cancelling returns to the list rather than dismissing the sheet.
    sheet.createNewPlaylist();
    EXPECT_TRUE(sheet.isCreating());
    sheet.cancelForm();
    EXPECT_FALSE(sheet.isCreating()) << "back to the list";
    EXPECT_EQ(dismissed.count(), 0);

    // Saving on this path creates an empty playlist (count "0") and returns to the list; the songs
    // are not added and the sheet stays open.
    sheet.createNewPlaylist();
    sheet.setNewName("Road");
    sheet.savePlaylist();
    EXPECT_FALSE(sheet.isCreating());
    ASSERT_EQ(sheet.playlistCount(), 1);
    EXPECT_EQ(sheet.playlists().first().count, "0");
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AddToPlaylistSheetTest, QmlHandsOverTheSongsAsAPlaylistTargetAndThePlaylistToRenameAsAValue)
{
    const qint64 road = makePlaylist("Road");
    // setTarget takes the songs wrapped in a PlaylistTarget inside a QVariant, as QML passes them.
    sheet.setTarget(QVariant::fromValue(PlaylistTarget({ song("a.mp3") })));
    sheet.appear();
    EXPECT_FALSE(sheet.isCreating()) << "adding songs opens on the list";
    sheet.addSongs(0);
    EXPECT_EQ(rowsOf(road), QStringList({ "a.mp3" }));

    AddToPlaylistSheetModel rename;
    // A null target together with a playlist value opens the rename form.
    rename.setTarget(QVariant());
    rename.setUpdatePlaylistValue(QVariant::fromValue(PlaylistsModel(road, QString("Road"), QString("1"))));
    rename.appear();
    EXPECT_TRUE(rename.isCreating());
    EXPECT_EQ(rename.title(), "Update Playlist");
    EXPECT_EQ(rename.newName(), "Road");

    AddToPlaylistSheetModel create;
    // A QVariant holding a plain string is not a PlaylistsModel, so the sheet stays in create
    // mode.
    create.setUpdatePlaylistValue(QVariant::fromValue(QString("Road")));
    create.appear();
    EXPECT_EQ(create.title(), "Add to Playlist") << "anything but a playlist value renames nothing";
    EXPECT_TRUE(create.isCreating());
}

TEST_F(AddToPlaylistSheetTest, APlaylistMadeAfterItsTableWasLostStartsEmptyAndTheOldRowsStay)
{
    const qint64 road = makePlaylist("Road");
    sheet.configure({ song("a.mp3") }, std::nullopt);
    sheet.appear();
    sheet.addSongs(0);
    // Drops the Playlists table directly, while the rows already written for Road stay behind.
    SQLite::Database(library.globalDbPath()->toStdString(), SQLite::OPEN_READWRITE).exec("DROP TABLE Playlists");
    {
        // Reinstalling recreates the table; ConsoleCapture holds whatever the install prints for
        // the length of this scope.
        ConsoleCapture console;
        library.installDatabase();
    }

    AddToPlaylistSheetModel form;
    form.configure({}, std::nullopt);
    form.appear();
    form.setNewName("Fresh");
    // The new playlist must count 0 even though the rows written for Road still exist, as the last
    // check confirms.
    form.savePlaylist();
    form.loadPlaylists();
    ASSERT_EQ(form.playlistCount(), 1);
    EXPECT_EQ(form.playlists().first().name, "Fresh");
    EXPECT_EQ(form.playlists().first().count, "0");
    EXPECT_EQ(rowsOf(road), QStringList({ "a.mp3" })) << "the lost playlist's rows are kept";
}
