/*
 * Tests access to the music library and the picker model. MusicLibraryAccess::open acts on the
 * shared MediaLibraryAuthorization status: authorized shows the picker, while denied or restricted
 * requests settings. When no status is stored, it shows a prompt whose answer reaches the access
 * object on a later event-loop pass. The stored status lives in UserDefaults under one key,
 * cleared before and after each test so an answer does not carry over. The picker model loads
 * through a supplied runner, then lists readable audio by title, filters by search text and
 * returns picks in the order they were toggled.
 */
#include "import/local/MusicLibraryAccess.h"
#include "import/local/MusicLibraryPickerModel.h"

#include "generator/AudioFixture.h"
#include "platform/audio/MediaLibraryAuthorization.h"
#include "platform/core/UserDefaults.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
using Status = MediaLibraryAuthorization::AuthorizationStatus;

class MusicLibraryAccessTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().removeObject("MediaLibraryAuthorizationStatus"); }
    void TearDown() override { UserDefaults::standard().removeObject("MediaLibraryAuthorizationStatus"); }

    MediaLibraryAuthorization& authorization = MediaLibraryAuthorization::shared();
    MusicLibraryAccess access;
    // Made with each fixture, so it counts only this test's settings requests.
    QSignalSpy settings { &authorization, &MediaLibraryAuthorization::settingsRequested };
};

TEST_F(MusicLibraryAccessTest, DecidedStatuses)
{
    struct Case {
        Status status;
        bool picker;
        bool settingsOpen;
    };
    for (const Case& c : { Case { Status::authorized, true, false }, Case { Status::denied, false, true },
             Case { Status::restricted, false, true } }) {
        SCOPED_TRACE(int(c.status));
        authorization.setAuthorizationStatus(c.status);
        // Hidden first, so showMusicPicker reflects only this open.
        access.setShowMusicPicker(false);
        settings.clear();
        access.open();
        QCoreApplication::processEvents();
        EXPECT_EQ(access.showMusicPicker(), c.picker);
        EXPECT_EQ(settings.count(), c.settingsOpen ? 1 : 0);
        EXPECT_FALSE(authorization.promptVisible());
    }
}

TEST_F(MusicLibraryAccessTest, NotDeterminedAsksOnceAndOpensThePickerOnlyWhenAllowed)
{
    for (const bool allowed : { true, false }) {
        SCOPED_TRACE(allowed);
        // Clears the stored answer so the second pass asks again.
        UserDefaults::standard().removeObject("MediaLibraryAuthorizationStatus");
        access.setShowMusicPicker(false);
        settings.clear();
        access.open();
        ASSERT_TRUE(authorization.promptVisible());
        authorization.answerPrompt(allowed);
        EXPECT_FALSE(authorization.promptVisible());
        // The answer reaches the hub later, on the main thread.
        EXPECT_FALSE(access.showMusicPicker());
        QCoreApplication::processEvents();
        EXPECT_EQ(access.showMusicPicker(), allowed);
        EXPECT_EQ(authorization.authorizationStatus(), allowed ? Status::authorized : Status::denied);
        EXPECT_EQ(settings.count(), 0);

        // Answered once: the next tap does not ask again.
        access.setShowMusicPicker(false);
        access.open();
        EXPECT_FALSE(authorization.promptVisible());
    }
}

TEST(MusicLibraryPickerModelTest, ListsReadableAudioByTitleSearchesAndPicksInOrder)
{
    TempHome home;
    const QString music = home.path() + "/Music";
    QDir().mkpath(music + "/Album");
    // Tagged with a title and an artist; the title is shown instead of the file name.
    ASSERT_EQ(writeAudioFixture(music + "/Album/b.mp3",
                  { .durationSeconds = 0.5, .tags = { { "title", "Night Drive" }, { "artist", "Ana Ruiz" } } }),
        QString());
    // No title tag: the file name without its extension is shown as the title.
    ASSERT_EQ(writeAudioFixture(music + "/Untitled Song.flac", { .durationSeconds = 0.5 }), QString());
    // A text file and a link to a missing file; neither is listed.
    ASSERT_TRUE(writeTestFile(music + "/notes.txt", "not a song"));
    ASSERT_TRUE(QFile::link(music + "/gone.mp3", music + "/dangling.mp3"));

    QList<std::function<void()>> loads;
    // Loads are held, so isLoading can be seen true before the one queued load runs.
    MusicLibraryPickerModel model(music, [&loads](std::function<void()> task) { loads.append(std::move(task)); });
    EXPECT_TRUE(model.isLoading());
    ASSERT_EQ(loads.size(), 1);
    loads[0]();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.isLoading());

    const auto titles = [&model] {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.index(row).data(MusicLibraryPickerModel::TitleRole).toString());
        return shown;
    };
    // Ordered by title, with the song in the Album subfolder included.
    EXPECT_EQ(titles(), QStringList({ "Night Drive", "Untitled Song" }));

    // Picks Untitled Song at row 1; the search "ana" then matches the artist Ana Ruiz regardless
    // of case, leaving Night Drive alone at row 0.
    model.toggle(1);
    model.setSearchText("ana");
    EXPECT_EQ(titles(), QStringList({ "Night Drive" }));
    model.toggle(0);
    model.setSearchText("");
    // Picks survive filtering: row 1 is still picked once the search is cleared.
    EXPECT_TRUE(model.index(1).data(MusicLibraryPickerModel::PickedRole).toBool());

    const QVariantList picked = model.pickedItems();
    ASSERT_EQ(picked.size(), 2);
    // Untitled Song was toggled first, so it comes first, though Night Drive has the lower row.
    EXPECT_EQ(picked[0].value<MediaItem>().title, "Untitled Song");
    EXPECT_EQ(picked[1].value<MediaItem>().assetURL, music + "/Album/b.mp3");
}
} // namespace
