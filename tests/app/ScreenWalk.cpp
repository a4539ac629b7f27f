// Every screen, sheet, alert and prompt of the app opened once, as a user reaches each by taps, in
// the app as users run it: onboarding in a fresh home, the tracking prompt and the consent form,
// every tab, a folder, the player with a song, the add-to-playlist sheet and its playlist form,
// every confirmation, the Wi-Fi transfer screen with its help card and help page, the Import hub,
// the music-library prompt and settings page, and the three cloud screens signed in against their
// fakes on 127.0.0.1. After each step the window still draws a frame. The walk fails on any
// console warning that names QML or a qrc: file, and on any change of the fonts once the window
// is up: fonts added or removed then pull the faces from under the text the render thread draws.
#include "generator/AudioFixture.h"
#include "import/transfer/TransferViewModel.h"
#include "onboarding/WebViewProcess.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/TrackingManager.h"
#include "platform/audio/MediaLibraryAuthorization.h"
#include "platform/net/Reachability.h"
#include "support/AppDriver.h"
#include "support/BrowserStandIn.h"
#include "support/FakeCloudFolders.h"
#include "support/TempHome.h"
#include "support/VisualChild.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

namespace {
// What the walk is doing, for the lines below.
QString currentStep = QStringLiteral("launch");

// The console's warnings that name QML or a qrc: file, each with the step it came in. Qt may
// warn from any thread.
QMutex warningsLock;
QStringList qmlWarnings;
QtMessageHandler consoleHandler = nullptr;

void watchConsole(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg
        && (message.contains(QLatin1String("qrc:")) || message.contains(QLatin1String("QML")))) {
        const QMutexLocker locked(&warningsLock);
        qmlWarnings.append(currentStep + QStringLiteral(": ") + message);
    }
    consoleHandler(type, context, message);
}

const QString cloudSong = QStringLiteral("Cloud Tone.mp3");

struct CloudService {
    const char* name;
    QString row;
    QString screen;
    QString songRow;
};

const CloudService cloudServices[] = {
    { "Dropbox", "dropboxRow", "DropboxFolderView", "row:" + cloudSong },
    { "Google Drive", "googleDriveRow", "GoogleDriveFolderView", "row:song" },
    { "OneDrive", "oneDriveRow", "OneDriveFolderView", "row:" + cloudSong },
};

class ScreenWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The music library is the Music folder of a home of the walk's own.
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        Reachability::setShared(&network);
        const QDir transfer(QDir(home.documents()).filePath(QStringLiteral("Transfer")));
        ASSERT_TRUE(writeSong(transfer.filePath(QStringLiteral("Harbour Lights.mp3"))));
        ASSERT_TRUE(writeSong(transfer.filePath(QStringLiteral("Road Trip/Coastline.mp3"))));
        ASSERT_TRUE(writeSong(QDir(home.path()).filePath(QStringLiteral("Music/Night Drive.mp3"))));
        const QString cloudPath = QDir(home.path()).filePath(cloudSong);
        ASSERT_TRUE(writeSong(cloudPath));
        QFile file(cloudPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray song = file.readAll();
        dropbox = serveDropboxFolder(cloudSong.toUtf8(), song);
        drive = serveGoogleDriveFolder(cloudSong.toUtf8(), song);
        oneDrive = serveOneDriveFolder(cloudSong.toUtf8(), song);
        driver.emplace();
    }
    void TearDown() override
    {
        driver.reset();
        Reachability::setShared(nullptr);
    }

    static bool writeSong(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        AudioFixture fixture;
        fixture.durationSeconds = 20;
        return writeAudioFixture(path, fixture).isEmpty();
    }

    // Starts a step of the walk.
    void step(const QString& name)
    {
        const QMutexLocker locked(&warningsLock);
        currentStep = name;
    }

    // The item once it shows.
    AssertionResult shows(const QString& name, QQuickItem* within = nullptr, QQuickItem** found = nullptr)
    {
        QQuickItem* item = driver->find(name, within);
        if (found)
            *found = item;
        return item ? AssertionSuccess() : AssertionFailure() << name.toStdString() << " did not show";
    }
    // The screen of a navigation stack once it shows, pushed all the way in.
    AssertionResult screen(const QString& name, QQuickItem* within, QQuickItem** found = nullptr)
    {
        QQuickItem* item = driver->find(name, within);
        if (found)
            *found = item;
        if (!item)
            return AssertionFailure() << name.toStdString() << " did not show";
        return holds([&] { return item->property("shown").toBool(); }, "a screen to come in");
    }
    AssertionResult tap(const QString& name, QQuickItem* within = nullptr)
    {
        QQuickItem* item = driver->find(name, within);
        if (!item)
            return AssertionFailure() << name.toStdString() << " did not show";
        if (!driver->tap(item))
            return AssertionFailure() << name.toStdString() << " went away before the tap";
        return AssertionSuccess();
    }
    // A row swiped far enough to show its actions, then the action named `action` tapped.
    AssertionResult swipeAndTap(const QString& row, const QString& action, QQuickItem* within)
    {
        const QPointer<QQuickItem> item = driver->find(row, within);
        if (!item || !driver->swipe(item, 150))
            return AssertionFailure() << row.toStdString() << " did not show";
        // At rest with its actions shown.
        const auto shown
            = [&] { return item && item->property("offset").toReal() == -item->property("revealWidth").toReal(); };
        if (!QTest::qWaitFor(shown, AppDriver::stepTimeoutMs))
            return AssertionFailure() << row.toStdString() << " did not show its actions";
        return tap(QStringLiteral("swipeAction_") + action, item);
    }
    // The alert that shows answered by its button `button`, and gone.
    AssertionResult answer(const QString& button)
    {
        const QString name = QStringLiteral("alertButton_") + button;
        const QPointer<QQuickItem> item = driver->find(name);
        if (!item)
            return AssertionFailure() << "no alert with " << button.toStdString() << " showed";
        if (!driver->tap(item))
            return AssertionFailure() << name.toStdString() << " went away before the tap";
        return closes(item, name);
    }
    AssertionResult closes(const QPointer<QQuickItem>& item, const QString& name)
    {
        if (!QTest::qWaitFor([&] { return !item || !item->isVisible(); }, AppDriver::stepTimeoutMs))
            return AssertionFailure() << name.toStdString() << " stayed";
        return AssertionSuccess();
    }
    AssertionResult holds(const std::function<bool()>& condition, const char* what)
    {
        return QTest::qWaitFor(condition, AppDriver::stepTimeoutMs) ? AssertionSuccess()
                                                                    : AssertionFailure() << "timed out: " << what;
    }
    // Types `text` into the field that has the keyboard.
    void type(const QString& text)
    {
        for (const QChar character : text)
            QTest::keyClick(&driver->window(), character.toLatin1());
    }
    // The window still draws: asked for a frame, the render loop delivers one.
    AssertionResult drawsAFrame()
    {
        const int before = frames;
        driver->window().update();
        if (!QTest::qWaitFor([&] { return frames > before; }, AppDriver::stepTimeoutMs))
            return AssertionFailure() << "the window drew no frame after " << currentStep.toStdString();
        return AssertionSuccess();
    }

    TempHome home;
    FixedReachability network { true };
    BrowserStandIn browser;
    std::unique_ptr<FakeOAuthServer> dropbox;
    std::unique_ptr<FakeOAuthServer> drive;
    std::unique_ptr<FakeOAuthServer> oneDrive;
    std::optional<AppDriver> driver;
    std::atomic<int> frames { 0 };
};
} // namespace

TEST_F(ScreenWalk, OpensEveryScreenSheetAlertAndPromptOnceAsAUserReachesThem)
{
    ASSERT_EQ(driver->launch(), "");
    QQuickWindow& window = driver->window();
    // Counted on the render thread, where the frames are swapped.
    QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
    QStringList fontChanges;
    const QObject watching;
    QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, &watching, [&] { fontChanges.append(currentStep); });

    step(QStringLiteral("onboarding and the tracking prompt"));
    QQuickItem* onboarding = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("OnboardingView"), nullptr, &onboarding));
    ASSERT_TRUE(holds([] { return TrackingManager::shared().promptVisible(); }, "the tracking prompt"));
    ASSERT_TRUE(answer(QStringLiteral("Ask App Not to Track")));
    EXPECT_TRUE(drawsAFrame());
    for (int page = 1; page < 4; ++page) {
        ASSERT_TRUE(tap(QStringLiteral("nextButton"), onboarding));
        ASSERT_TRUE(holds([&] { return onboarding->property("currentPage").toInt() == page; }, "the next page"));
        EXPECT_TRUE(drawsAFrame());
    }
    ASSERT_TRUE(tap(QStringLiteral("getStartedButton"), onboarding));

    step(QStringLiteral("the consent form"));
    QQuickItem* frameView = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("RootTabView"), nullptr, &frameView));
    ASSERT_TRUE(holds([] { return ConsentInformation::shared().formVisible(); }, "the consent form"));
    ASSERT_TRUE(tap(QStringLiteral("consentButton")));
    ASSERT_TRUE(holds([] { return !ConsentInformation::shared().formVisible(); }, "the consent form to close"));
    EXPECT_TRUE(drawsAFrame());

    // The middle of the bar is the player button's.
    const std::pair<const char*, const char*> tabs[]
        = { { "cloudTabItem", "CloudHubView" }, { "favoritesTabItem", "FavoritesView" },
              { "playlistsTabItem", "PlaylistsView" }, { "songsTabItem", "SongsView" } };
    for (const auto& [item, view] : tabs) {
        step(QStringLiteral("the tab ") + QLatin1String(view));
        ASSERT_TRUE(tap(QLatin1String(item)));
        ASSERT_TRUE(shows(QLatin1String(view)));
        EXPECT_TRUE(drawsAFrame());
    }

    step(QStringLiteral("the player button before any song"));
    ASSERT_TRUE(tap(QStringLiteral("playerButton")));
    ASSERT_TRUE(answer(QStringLiteral("OK")));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("the player"));
    QQuickItem* songsTab = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("songsTab"), nullptr, &songsTab));
    const QString song = QStringLiteral("songRow_Harbour Lights.mp3");
    ASSERT_TRUE(tap(song, songsTab));
    QQuickItem* player = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("PlayerView"), nullptr, &player));
    const QPointer<QQuickItem> cover = visualChild(frameView, QStringLiteral("playerCover"));
    ASSERT_TRUE(holds([&] { return cover && cover->y() == 0; }, "the player to rise"));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("the add-to-playlist sheet and its playlist form, from the player"));
    ASSERT_TRUE(tap(QStringLiteral("addToPlaylistButton"), player));
    QPointer<QQuickItem> sheet = driver->find(QStringLiteral("AddToPlaylistSheet"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(tap(QStringLiteral("createNewPlaylist"), sheet));
    ASSERT_TRUE(tap(QStringLiteral("playlistName"), sheet));
    type(QStringLiteral("evening"));
    ASSERT_TRUE(tap(QStringLiteral("formSave"), sheet));
    ASSERT_TRUE(tap(QStringLiteral("playlistRow_evening"), sheet));
    ASSERT_TRUE(closes(sheet, QStringLiteral("the add-to-playlist sheet")));
    EXPECT_TRUE(drawsAFrame());
    ASSERT_TRUE(tap(QStringLiteral("closeButton"), player));
    ASSERT_TRUE(holds([&] { return !cover->isVisible(); }, "the player to close"));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("the selection on Songs: the favourite's alert, the bulk delete, the sheet's alert"));
    ASSERT_TRUE(tap(QStringLiteral("selectButton"), songsTab));
    ASSERT_TRUE(tap(song, songsTab));
    ASSERT_TRUE(tap(QStringLiteral("barButton_Delete"), songsTab));
    ASSERT_TRUE(answer(QStringLiteral("No")));
    ASSERT_TRUE(tap(QStringLiteral("barButton_Playlist"), songsTab));
    sheet = driver->find(QStringLiteral("AddToPlaylistSheet"));
    ASSERT_TRUE(sheet);
    // The song is in that playlist already.
    ASSERT_TRUE(tap(QStringLiteral("playlistRow_evening"), sheet));
    ASSERT_TRUE(answer(QStringLiteral("OK")));
    // In the sheet's own bar.
    ASSERT_TRUE(tap(QStringLiteral("sheetCancel")));
    ASSERT_TRUE(closes(sheet, QStringLiteral("the add-to-playlist sheet")));
    // Making the selection favourites ends the selection.
    ASSERT_TRUE(tap(QStringLiteral("barButton_Favorite"), songsTab));
    ASSERT_TRUE(answer(QStringLiteral("OK")));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("a song's delete confirmation"));
    ASSERT_TRUE(swipeAndTap(song, QStringLiteral("Delete"), songsTab));
    ASSERT_TRUE(answer(QStringLiteral("No")));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("a folder of the File System view"));
    ASSERT_TRUE(tap(QStringLiteral("segment_File System"), songsTab));
    ASSERT_TRUE(tap(QStringLiteral("folderRow_Road Trip"), songsTab));
    QQuickItem* folder = nullptr;
    ASSERT_TRUE(screen(QStringLiteral("FolderSongsView"), songsTab, &folder));
    ASSERT_TRUE(shows(QStringLiteral("songRow_Coastline.mp3"), folder));
    EXPECT_TRUE(drawsAFrame());
    ASSERT_TRUE(tap(QStringLiteral("backButton"), songsTab));
    ASSERT_TRUE(screen(QStringLiteral("SongsView"), songsTab));

    step(QStringLiteral("the favourites"));
    ASSERT_TRUE(tap(QStringLiteral("favoritesTabItem")));
    QQuickItem* favorites = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("FavoritesView"), nullptr, &favorites));
    ASSERT_TRUE(shows(song, favorites));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("the playlist form from Playlists, the rename sheet, the delete confirmation"));
    ASSERT_TRUE(tap(QStringLiteral("playlistsTabItem")));
    QQuickItem* playlists = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("playlistsTab"), nullptr, &playlists));
    ASSERT_TRUE(tap(QStringLiteral("createButton"), playlists));
    sheet = driver->find(QStringLiteral("AddToPlaylistSheet"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(tap(QStringLiteral("playlistName"), sheet));
    type(QStringLiteral("road songs"));
    ASSERT_TRUE(tap(QStringLiteral("formSave"), sheet));
    ASSERT_TRUE(closes(sheet, QStringLiteral("the playlist form")));
    ASSERT_TRUE(shows(QStringLiteral("playlistRow_road songs"), playlists));
    ASSERT_TRUE(swipeAndTap(QStringLiteral("playlistRow_evening"), QStringLiteral("Edit"), playlists));
    sheet = driver->find(QStringLiteral("AddToPlaylistSheet"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(tap(QStringLiteral("formCancel"), sheet));
    ASSERT_TRUE(closes(sheet, QStringLiteral("the rename sheet")));
    ASSERT_TRUE(swipeAndTap(QStringLiteral("playlistRow_evening"), QStringLiteral("Delete"), playlists));
    ASSERT_TRUE(answer(QStringLiteral("No")));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("a playlist's songs and the remove confirmation"));
    ASSERT_TRUE(tap(QStringLiteral("playlistRow_evening"), playlists));
    QQuickItem* playlistSongs = nullptr;
    ASSERT_TRUE(screen(QStringLiteral("PlaylistSongsView"), playlists, &playlistSongs));
    ASSERT_TRUE(swipeAndTap(song, QStringLiteral("Remove"), playlistSongs));
    ASSERT_TRUE(answer(QStringLiteral("No")));
    EXPECT_TRUE(drawsAFrame());
    ASSERT_TRUE(tap(QStringLiteral("backButton"), playlists));
    ASSERT_TRUE(screen(QStringLiteral("PlaylistsView"), playlists));

    step(QStringLiteral("the Wi-Fi transfer screen"));
    ASSERT_TRUE(tap(QStringLiteral("cloudTabItem")));
    QQuickItem* hub = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("CloudHubView"), nullptr, &hub));
    ASSERT_TRUE(screen(QStringLiteral("CloudHubRoot"), hub));
    ASSERT_TRUE(tap(QStringLiteral("wifiTransferCard"), hub));
    QQuickItem* transfer = nullptr;
    ASSERT_TRUE(screen(QStringLiteral("TransferView"), hub, &transfer));
    // Its server on loopback, on a port of its own.
    transfer->property("viewModel").value<TransferViewModel*>()->setServerEndpoint(QHostAddress::LocalHost, 0);
    ASSERT_TRUE(tap(QStringLiteral("serverSwitch"), transfer));
    ASSERT_TRUE(shows(QStringLiteral("serverLink"), transfer));
    ASSERT_TRUE(tap(QStringLiteral("folderRow_Road Trip"), transfer));
    ASSERT_TRUE(shows(QStringLiteral("folderBar"), transfer));
    ASSERT_TRUE(tap(QStringLiteral("folderBackButton"), transfer));
    ASSERT_TRUE(tap(QStringLiteral("serverSwitch"), transfer));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("the transfer's help card and help page"));
    ASSERT_TRUE(tap(QStringLiteral("infoButton"), hub));
    const QPointer<QQuickItem> card = driver->find(QStringLiteral("infoCard"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(tap(QStringLiteral("videoInstructionButton"), card));
    QPointer<QQuickItem> help = driver->find(QStringLiteral("VideoInstructionView"));
    ASSERT_TRUE(help);
    QQuickItem* page = nullptr;
    ASSERT_TRUE(shows(QStringLiteral("webView"), help, &page));
    ASSERT_TRUE(
        holds([&] { return !page->property("loading").toBool() && page->property("loadProgress").toInt() == 100; },
            "the help page to load"));
    EXPECT_TRUE(drawsAFrame());
    // In the page's own bar; the player, with a button of that name, is closed.
    ASSERT_TRUE(tap(QStringLiteral("closeButton")));
    ASSERT_TRUE(closes(help, QStringLiteral("the help page")));
    // The backdrop beside the card closes it.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(closes(card, QStringLiteral("the help card")));
    ASSERT_TRUE(tap(QStringLiteral("backButton"), hub));
    ASSERT_TRUE(screen(QStringLiteral("CloudHubRoot"), hub));
    EXPECT_TRUE(drawsAFrame());

    step(QStringLiteral("the music-library prompt, settings page and picker"));
    ASSERT_TRUE(tap(QStringLiteral("musicLibraryCard"), hub));
    ASSERT_TRUE(answer(QStringLiteral("Don’t Allow")));
    ASSERT_TRUE(tap(QStringLiteral("musicLibraryCard"), hub));
    ASSERT_TRUE(tap(QStringLiteral("musicLibraryAccess")));
    ASSERT_TRUE(holds(
        [] {
            return MediaLibraryAuthorization::shared().authorizationStatus()
                == MediaLibraryAuthorization::AuthorizationStatus::authorized;
        },
        "the music library allowed"));
    QPointer<QQuickItem> done = driver->find(QStringLiteral("settingsDone"));
    ASSERT_TRUE(done && driver->tap(done));
    ASSERT_TRUE(closes(done, QStringLiteral("the settings page")));
    ASSERT_TRUE(tap(QStringLiteral("musicLibraryCard"), hub));
    QPointer<QQuickItem> picker = driver->find(QStringLiteral("MusicLibraryPicker"));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(shows(QStringLiteral("musicItem_Night Drive"), picker));
    ASSERT_TRUE(tap(QStringLiteral("musicPickerCancel")));
    ASSERT_TRUE(closes(picker, QStringLiteral("the music-library picker")));
    EXPECT_TRUE(drawsAFrame());

    bool alerted = false;
    for (const CloudService& service : cloudServices) {
        step(QStringLiteral("the %1 screen").arg(QLatin1String(service.name)));
        ASSERT_TRUE(tap(service.row, hub));
        QQuickItem* folderView = nullptr;
        ASSERT_TRUE(screen(service.screen, hub, &folderView));
        ASSERT_TRUE(shows(service.songRow, folderView));
        // No Secret Service keeps sign-ins here: the first one says once that it is not kept.
        if (!alerted) {
            ASSERT_TRUE(answer(QStringLiteral("OK")));
            alerted = true;
        }
        EXPECT_TRUE(drawsAFrame());
        ASSERT_TRUE(tap(QStringLiteral("backButton"), hub));
        ASSERT_TRUE(screen(QStringLiteral("CloudHubRoot"), hub));
    }
    step(QStringLiteral("the end"));
    EXPECT_TRUE(drawsAFrame());

    const QMutexLocker locked(&warningsLock);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << "warnings on the console:\n" << qmlWarnings.join(u'\n').toStdString();
    EXPECT_TRUE(fontChanges.isEmpty()) << "the fonts changed while the window was up, in: "
                                       << fontChanges.join(QStringLiteral("; ")).toStdString();
}

// The console is watched from the start; the web engine's own notes, which stay off the console,
// are left out, as in the app.
int main(int argc, char** argv)
{
    consoleHandler = qInstallMessageHandler(watchConsole);
    prepareWebViews();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
