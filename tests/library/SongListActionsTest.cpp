/*
 * Tests SongListActions, the selection, alert and confirmation state behind a song list. Selection
 * is keyed by file name, so files with the same name toggle together, and the action bar shows
 * only while something is selected. Favouriting sets alert texts. Deletes wait for a yes answer
 * and then run as a task on the held runner, reporting the gone songs through a callback. Each
 * playlist presentation gets a fresh target.
 */
#include "library/SongListActions.h"

#include "LibraryFixture.h"
#include "library/LibraryScan.h"
#include "store/FavoriteHelpers.h"

#include <QFileInfo>
#include <QSignalSpy>

class SongListActionsTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        a = touch("a.mp3");
        b = touch("b.mp3");
        liveA = touch("Live/a.mp3");
        // The songs are scanned once here, and the actions read this list through the provider
        // lambda.
        songs = allSongs(transfer);
    }

    QString a, b, liveA;
    QList<songInfoModel> songs;
    // The songs each finished delete said were gone, by link.
    QList<QStringList> gone;
    HeldLoads deletions;
    // The arguments are a provider of the current songs, a callback that records each finished
    // deletion's links in gone, nullptr, and the held runner. Members initialise in declaration
    // order, so deletions and songs are declared above this one.
    SongListActions actions { [this] { return songs; },
        [this](const QList<songInfoModel>& songsGone) {
            QStringList links;
            for (const songInfoModel& song : songsGone)
                links << *song.songLink;
            gone << links;
        },
        nullptr, deletions.runner() };
};

TEST_F(SongListActionsTest, SameNamedFilesToggleTogetherAndTheBarFollowsTheSelection)
{
    EXPECT_FALSE(actions.barVisible());
    actions.selectOrCancel();
    ASSERT_TRUE(actions.isSelecting());
    EXPECT_FALSE(actions.barVisible()) << "selection mode alone shows no bar";

    // Toggling Live/a.mp3 selects the name a.mp3. The count of names is 1, but the selected songs
    // are both files, and the message counts those 2.
    actions.toggle(liveA);
    EXPECT_TRUE(actions.isSelected("a.mp3"));
    EXPECT_EQ(actions.selectionCount(), 1);
    EXPECT_TRUE(actions.barVisible());
    EXPECT_EQ(actions.selectedSongs().size(), 2) << "both files named a.mp3";
    EXPECT_EQ(actions.bulkDeleteMessage(), "Do you want to delete 2 selected songs?");

    // Toggling the other file of the same name deselects the name, which empties the selection and
    // hides the bar.
    actions.toggle(a);
    EXPECT_FALSE(actions.isSelected("a.mp3"));
    EXPECT_FALSE(actions.barVisible());
    actions.toggle(b);
    EXPECT_EQ(actions.bulkDeleteMessage(), "Do you want to delete 1 selected song?");
    actions.selectOrCancel();
    EXPECT_FALSE(actions.isSelecting());
    EXPECT_EQ(actions.selectionCount(), 0);
}

TEST_F(SongListActionsTest, BulkFavouriteReportsWhetherAnythingWasNewAndEndsSelection)
{
    struct Step {
        QString title, message;
    };
    // The first round favourites a and b, both new. The second round finds both already present.
    // Either way selection mode ends.
    const Step steps[] = { { "Added", "All selected songs added to Favorite list." },
        { "Alert!", "All selected songs are already in Favorite list." } };
    for (const Step& step : steps) {
        actions.selectOrCancel();
        actions.toggle(a);
        actions.toggle(b);
        actions.favoriteSelected();
        EXPECT_EQ(actions.alertTitle(), step.title);
        EXPECT_EQ(actions.alertMessage(), step.message);
        EXPECT_FALSE(actions.isSelecting());
        EXPECT_EQ(actions.selectionCount(), 0);
    }
}

TEST_F(SongListActionsTest, SwipeFavouriteAlerts)
{
    actions.favoriteOne(b);
    EXPECT_EQ(actions.alertTitle(), "Added");
    EXPECT_EQ(actions.alertMessage(), "b.mp3 added to Favorite list.");
    actions.favoriteOne(b);
    EXPECT_EQ(actions.alertTitle(), "Alert!");
    EXPECT_EQ(actions.alertMessage(), "b.mp3 already in Favorite list.");
}

TEST_F(SongListActionsTest, SingleDeleteAsksThenDeletesOnlyOnYes)
{
    actions.askDelete(b);
    ASSERT_TRUE(actions.hasDeleteTarget());
    EXPECT_EQ(actions.deleteMessage(), "Do you want to delete b.mp3?");
    actions.answerDelete(false);
    EXPECT_FALSE(actions.hasDeleteTarget());
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_TRUE(gone.isEmpty());

    actions.askDelete(b);
    // A yes answer only queues the deletion. The file goes, and the callback fires, when the
    // queued task runs.
    actions.answerDelete(true);
    ASSERT_EQ(deletions.tasks.size(), 1);
    deletions.run(0);
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(gone, QList<QStringList>({ { b } }));
}

TEST_F(SongListActionsTest, BulkDeleteNoKeepsTheSelectionAndYesDeletesEverySelectedFile)
{
    actions.selectOrCancel();
    actions.toggle(a);
    actions.askBulkDelete();
    // A no answer keeps selection mode and the bar, and leaves the file in place.
    EXPECT_TRUE(actions.confirmBulkDelete());
    actions.answerBulkDelete(false);
    EXPECT_TRUE(actions.barVisible());
    EXPECT_TRUE(QFileInfo::exists(a));

    actions.askBulkDelete();
    actions.answerBulkDelete(true);
    // The files go on the runner, off the screen's thread; the selection ends at once.
    EXPECT_FALSE(actions.isSelecting());
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(gone.isEmpty());
    ASSERT_EQ(deletions.tasks.size(), 1);
    deletions.run(0);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(liveA));
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_FALSE(actions.isSelecting());
    ASSERT_EQ(gone.size(), 1);
    // The comparison is by set because the test does not fix the order in which the two a.mp3
    // files are reported.
    EXPECT_EQ(QSet<QString>(gone[0].begin(), gone[0].end()), QSet<QString>({ a, liveA }));
}

TEST_F(SongListActionsTest, PlaylistTargetsAreFreshForEachPresentation)
{
    actions.addOneToPlaylist(b);
    ASSERT_TRUE(actions.hasPlaylistTarget());
    // Each presentation gets a new id, so the next target differs even from the single-song one,
    // and it carries both a.mp3 files.
    const QUuid first = actions.playlistTarget()->id;
    EXPECT_EQ(actions.playlistTarget()->songs.size(), 1);
    actions.selectOrCancel();
    actions.toggle(a);
    actions.addSelectedToPlaylist();
    EXPECT_NE(actions.playlistTarget()->id, first);
    EXPECT_EQ(actions.playlistTarget()->songs.size(), 2);
    EXPECT_TRUE(actions.isSelecting()) << "the playlist action leaves selection mode on";
}

TEST_F(SongListActionsTest, TheBarsVisibilityIsSignalledOnlyWhenItChanges)
{
    QSignalSpy barChanges(&actions, &SongListActions::barVisibleChanged);
    actions.selectOrCancel();
    EXPECT_EQ(barChanges.size(), 0) << "selection mode alone shows no bar";
    actions.toggle(a);
    actions.toggle(b);
    // The bar appears once, when a is toggled. Toggling a off still leaves b selected, so no
    // signal. Cancelling selection hides the bar and signals a second time.
    EXPECT_EQ(barChanges.size(), 1);
    actions.toggle(a);
    EXPECT_EQ(barChanges.size(), 1);
    actions.selectOrCancel();
    EXPECT_EQ(barChanges.size(), 2);
    EXPECT_FALSE(actions.barVisible());
}
