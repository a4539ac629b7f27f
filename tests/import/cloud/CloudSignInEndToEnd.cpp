// The first sign-in to each cloud service as a user goes through it in the running app: the
// Import tab, the service's row, the sign-in page in the browser, the folder listed, a song
// downloaded into Transfer, then listed on the Songs tab and played from there. Each service is its fake on
// 127.0.0.1; its sign-in page lets the browser straight back to the app with a code.
#include "generator/AudioFixture.h"
#include "platform/cloud/TokenStore.h"
#include "platform/net/Reachability.h"
#include "playback/PlayerEnvironment.h"
#include "store/TransferFolder.h"
#include "support/AppDriver.h"
#include "support/BrowserStandIn.h"
#include "support/FakeCloudFolders.h"
#include "support/FakeGoogleServer.h"
#include "support/ListeningSockets.h"
#include "support/TempHome.h"
#include "support/VisualChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace {
const QByteArray songName = "Cloud Tone.mp3";

// One service: how the hub and its folder screen name their items, how many sign-in pages a new
// user passes, and its fake serving a folder that holds `song`. Signed out by the service, its
// screen says so and offers the sign-in on its error button; OneDrive's opens the sign-in itself.
struct Service {
    const char* name;
    QString row;
    QString hubButton;
    QString screen;
    QString songRow;
    qsizetype pages;
    std::function<std::unique_ptr<FakeOAuthServer>(const QByteArray& name, const QByteArray& song)> serve;
    QString signedOutText;
    QString signInTitle;
};

// Google asks a new user for the basic scopes first and for Drive on a second page.
const Service services[] = {
    { "Dropbox", "dropboxRow", "dropboxSignIn", "DropboxFolderView", "row:" + songName, 1, serveDropboxFolder,
        "Your Dropbox sign-in has ended. Connect Dropbox to sign in again.", "Connect Dropbox" },
    { "GoogleDrive", "googleDriveRow", "googleDriveSignIn", "GoogleDriveFolderView", "row:song", 2,
        serveGoogleDriveFolder, "Your Google Drive sign-in has ended. Sign in to see your files.", "Sign In" },
    { "OneDrive", "oneDriveRow", "oneDriveSignIn", "OneDriveFolderView", "row:" + songName, 1, serveOneDriveFolder, {},
        {} },
};

void PrintTo(const Service& service, std::ostream* out)
{
    *out << service.name;
}

// Where the sign-in's tokens go: in memory for the offscreen suite; in the desktop's secret store
// as a user has it when run in a real window, with a Secret Service on the session bus
// ("keyring") or none ("no-keyring"), which the hub announces once.
const QByteArray tokenStore = qgetenv("TUNEVALE_TEST_TOKEN_STORE");

// The app in a fresh home, with the network up and the browser stand-in.
class CloudSignInEndToEnd : public ::testing::TestWithParam<Service> {
protected:
    void SetUp() override
    {
        if (tokenStore.isEmpty())
            TokenStore::setShared(&tokens);
        Reachability::setShared(&network);
        const QString path = QDir(home.path()).filePath(QString::fromUtf8(songName));
        AudioFixture fixture;
        ASSERT_EQ(writeAudioFixture(path, fixture), "");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        song = file.readAll();
        fake = GetParam().serve(songName, song);
        // The Drive listing fails with the status set, while it is not 200.
        if (auto* google = dynamic_cast<FakeGoogleServer*>(fake.get()))
            google->listFiles = [this, listed = google->listFiles](const HttpRequest& request) {
                const int status = driveListingStatus;
                return status == 200 ? listed(request) : jsonResponse(status, R"({"error":{"code":503}})");
            };
        driver.emplace();
        ASSERT_EQ(driver->start(), "");
    }
    void TearDown() override
    {
        driver.reset();
        Reachability::setShared(nullptr);
        TokenStore::setShared(nullptr);
    }

    // What the fake and the browser went through, for a failure's message.
    [[nodiscard]] std::string story() const
    {
        QStringList steps = fake->calls();
        for (const BrowserStandIn::Visit& visit : browser.visits())
            steps << QStringLiteral("visit %1: %2%3")
                         .arg(visit.page.path())
                         .arg(visit.status)
                         .arg(visit.refused ? QStringLiteral(", refused") : QString());
        return steps.join(u'\n').toStdString();
    }
    // Taps the item named `name` under `within` once it shows; false when it does not.
    [[nodiscard]] bool tap(const QString& name, QQuickItem* within = nullptr)
    {
        QQuickItem* item = driver->find(name, within);
        return item && driver->tap(item);
    }

    // The Import tab's stack and the screen in front of it.
    [[nodiscard]] QQuickItem* importStack() const { return driver->find("CloudHubView"); }
    [[nodiscard]] QQuickItem* front() const
    {
        return qobject_cast<QQuickItem*>(importStack()->property("currentPage").value<QObject*>());
    }
    [[nodiscard]] int depth() const { return importStack()->property("depth").toInt(); }
    // The service's screen in view, done listing since, with the song's row.
    [[nodiscard]] bool listed(QQuickItem* screen) const
    {
        const auto* model = screen ? screen->property("viewModel").value<QObject*>() : nullptr;
        return screen->objectName() == GetParam().screen && screen->property("shown").toBool() && model
            && !model->property("isLoading").toBool() && visualChild(screen, GetParam().songRow);
    }
    // The text of the item named `name` on `screen`, while it shows.
    [[nodiscard]] static QString shownText(QQuickItem* screen, const QString& name)
    {
        const QQuickItem* item = screen ? visualChild(screen, name) : nullptr;
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    // Back from the screen in front to the hub.
    [[nodiscard]] bool backToTheHub()
    {
        return tap("backButton", importStack())
            && QTest::qWaitFor(
                [&] { return depth() == 1 && front()->property("shown").toBool(); }, AppDriver::stepTimeoutMs);
    }
    // Every request the app sent has reached the fake: none came for a second. The sign-in's end
    // may list the folder twice, the second listing still on its way when the first has shown.
    [[nodiscard]] bool fakeIsQuiet() const
    {
        QElapsedTimer quiet;
        qsizetype calls = -1;
        return QTest::qWaitFor(
            [&] {
                if (const qsizetype now = fake->calls().size(); now != calls) {
                    calls = now;
                    quiet.start();
                }
                return quiet.elapsed() >= 1000;
            },
            AppDriver::stepTimeoutMs);
    }
    // The hub's alert for a first sign-in that the desktop cannot keep, answered when it shows.
    [[nodiscard]] bool answerKeptInMemoryAlert()
    {
        const QObject* alert = driver->window().findChild<QObject*>("hubAlert");
        if (tokenStore != "no-keyring")
            return alert && !alert->property("visible").toBool();
        return alert && QTest::qWaitFor([&] { return alert->property("opened").toBool(); }, AppDriver::stepTimeoutMs)
            && tap("alertButton_OK")
            && QTest::qWaitFor([&] { return !alert->property("visible").toBool(); }, AppDriver::stepTimeoutMs);
    }

    std::atomic<int> driveListingStatus { 200 };
    TempHome home;
    MemoryTokenStore tokens;
    FixedReachability network { true };
    BrowserStandIn browser;
    QByteArray song;
    std::unique_ptr<FakeOAuthServer> fake;
    std::optional<AppDriver> driver;
};
} // namespace

TEST_P(CloudSignInEndToEnd, SignsInFromTheHubListsTheFolderAndDownloadsASongThatPlaysFromTheSongsTab)
{
    const Service& service = GetParam();
    ASSERT_TRUE(tap("cloudTabItem"));
    ASSERT_TRUE(tap(service.row));

    QQuickItem* screen = driver->find(service.screen);
    ASSERT_NE(screen, nullptr) << story();
    // The screen in view and done listing since: nothing lists it again under the user's finger.
    const auto listed = [&] {
        const auto* model = screen->property("viewModel").value<QObject*>();
        return screen->property("shown").toBool() && model && !model->property("isLoading").toBool()
            && visualChild(screen, service.songRow);
    };
    ASSERT_TRUE(QTest::qWaitFor(listed, AppDriver::stepTimeoutMs)) << story();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::ranges::all_of(browser.visits(), [](const BrowserStandIn::Visit& v) { return v.status != 0; });
    }));
    // Each page sent the browser back to the app's listener on loopback, which answered it.
    ASSERT_EQ(browser.visits().size(), service.pages) << story();
    for (const BrowserStandIn::Visit& visit : browser.visits()) {
        EXPECT_FALSE(visit.refused) << visit.page.toString().toStdString();
        EXPECT_EQ(visit.status, 200) << visit.page.toString().toStdString();
        ASSERT_EQ(visit.redirects.size(), 1);
        EXPECT_NE(visit.redirects[0].port(), fake->port());
    }
    EXPECT_TRUE(fake->calls().contains("token:authorization_code"));
    EXPECT_EQ(fake->refusals(), QStringList());
    // The hub's alert shows over the window, whichever screen is in front.
    const QObject* alert = driver->window().findChild<QObject*>("hubAlert");
    ASSERT_NE(alert, nullptr);
    if (tokenStore == "no-keyring") {
        ASSERT_TRUE(QTest::qWaitFor([&] { return alert->property("opened").toBool(); }, AppDriver::stepTimeoutMs));
        EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Sign-in not saved"));
        ASSERT_TRUE(tap("alertButton_OK"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alert->property("visible").toBool(); }, AppDriver::stepTimeoutMs));
    } else {
        EXPECT_FALSE(alert->property("visible").toBool());
    }

    // The folder may be listed once more as the sign-in ends (the app's return to the front and the
    // sign-in's success each list it), so a row can go away under the finger: the user taps again.
    const auto downloadButton = [&]() -> QQuickItem* {
        QQuickItem* row = visualChild(screen, service.songRow);
        return row ? visualChild(row, "downloadButton") : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* download = driver->find("downloadButton", visualChild(screen, service.songRow));
            return download && driver->tap(download);
        },
        AppDriver::stepTimeoutMs))
        << story();
    const QString stored = QDir(FileManager::transferFolderPath().value_or("")).filePath(QString::fromUtf8(songName));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(stored);
            const QQuickItem* download = downloadButton();
            return download && !download->isVisible() && file.open(QIODevice::ReadOnly) && file.readAll() == song;
        },
        AppDriver::stepTimeoutMs))
        << story();

    ASSERT_TRUE(tap("songsTabItem"));
    QQuickItem* songsTab = driver->find("songsTab");
    ASSERT_NE(songsTab, nullptr);
    ASSERT_TRUE(tap("songRow_" + QString::fromUtf8(songName), songsTab));
    const PlayerEnvironment& player = PlayerEnvironment::shared();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return player.currentSong() && player.currentSong()->songTitle == QString::fromUtf8(songName)
                && player.isPlaying() && player.currentTime() > 0;
        },
        AppDriver::stepTimeoutMs));
}

TEST_P(CloudSignInEndToEnd, AfterTheServiceRevokesTheSignInTheScreenIsSignedOutAndOneTapSignsInAgain)
{
    const Service& service = GetParam();
    ASSERT_TRUE(tap("cloudTabItem"));
    ASSERT_TRUE(tap(service.row));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(front()); }, AppDriver::stepTimeoutMs)) << story();
    ASSERT_TRUE(answerKeptInMemoryAlert());
    const auto hubButton = [&] { return visualChild(importStack(), service.hubButton)->property("text").toString(); };

    // Back on the hub, the user takes the app's access back on the service's account page, then
    // opens the service again: the listing is answered 401 and the refresh invalid_grant.
    ASSERT_TRUE(backToTheHub());
    ASSERT_TRUE(fakeIsQuiet());
    fake->revokeGrant();
    EXPECT_EQ(hubButton(), "Logout");
    const QList<quint16> listening = listeningPorts();
    const qsizetype pagesBefore = browser.visits().size();

    if (!service.signInTitle.isEmpty()) {
        ASSERT_TRUE(tap(service.row));
        QQuickItem* screen = front();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shownText(screen, "errorText") == service.signedOutText; }, AppDriver::stepTimeoutMs))
            << story();
        EXPECT_EQ(shownText(screen, "errorButton"), service.signInTitle);
        EXPECT_EQ(hubButton(), "Login");
        EXPECT_EQ(browser.visits().size(), pagesBefore);
        // The refused refresh token is sent once, not again with each listing.
        EXPECT_EQ(fake->refusals(), QStringList { "token: unknown refresh_token" });

        // One tap signs in again, on the same screen.
        ASSERT_TRUE(tap("errorButton", screen));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed(screen); }, AppDriver::stepTimeoutMs)) << story();
        EXPECT_EQ(front(), screen);
        EXPECT_EQ(depth(), 2);
        EXPECT_EQ(browser.visits().size(), pagesBefore + service.pages) << story();
        EXPECT_EQ(hubButton(), "Logout");
    } else {
        // OneDrive opens the sign-in by itself. Twice the user leaves its page and goes back: each
        // sign-in's listener closes with it.
        browser.setHeld(true);
        for (qsizetype abandoned = 1; abandoned <= 2; ++abandoned) {
            ASSERT_TRUE(tap(service.row));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return browser.visits().size() == pagesBefore + abandoned; }, AppDriver::stepTimeoutMs))
                << story();
            EXPECT_TRUE(visualChild(front(), "loadingOverlay")->isVisible());
            EXPECT_EQ(listeningPorts().size(), listening.size() + 1);
            ASSERT_TRUE(backToTheHub());
            // The listener closes with the screen, which goes once its leaving transition ends.
            EXPECT_TRUE(QTest::qWaitFor([&] { return listeningPorts() == listening; }, AppDriver::stepTimeoutMs))
                << listeningPorts().size() << " listening, " << listening.size() << " before";
            EXPECT_EQ(hubButton(), "Login");
        }
        browser.setHeld(false);
        ASSERT_TRUE(tap(service.row));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed(front()); }, AppDriver::stepTimeoutMs)) << story();
        EXPECT_EQ(depth(), 2);
        EXPECT_EQ(listeningPorts(), listening);
        ASSERT_TRUE(backToTheHub());
        EXPECT_EQ(hubButton(), "Logout");
    }

    if (service.name != std::string_view("GoogleDrive"))
        return;
    // A Drive listing that fails says so in the app's words, and Retry lists again.
    driveListingStatus = 503;
    ASSERT_TRUE(backToTheHub());
    ASSERT_TRUE(tap(service.row));
    QQuickItem* screen = front();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shownText(screen, "errorText") == "Google Drive is unavailable right now. Please try again later.";
        },
        AppDriver::stepTimeoutMs))
        << story();
    ASSERT_EQ(shownText(screen, "errorButton"), "Retry");
    driveListingStatus = 200;
    ASSERT_TRUE(tap("errorButton", screen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(screen); }, AppDriver::stepTimeoutMs)) << story();
    EXPECT_EQ(shownText(screen, "errorText"), QString());
}

INSTANTIATE_TEST_SUITE_P(Services, CloudSignInEndToEnd, ::testing::ValuesIn(services),
    [](const ::testing::TestParamInfo<Service>& param) { return param.param.name; });
