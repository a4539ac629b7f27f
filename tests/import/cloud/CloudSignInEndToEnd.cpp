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
#include "support/TempHome.h"
#include "support/VisualChild.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {
const QByteArray songName = "Cloud Tone.mp3";

// One service: how the hub and its folder screen name their items, how many sign-in pages a new
// user passes, and its fake serving a folder that holds `song`.
struct Service {
    const char* name;
    QString row;
    QString screen;
    QString songRow;
    qsizetype pages;
    std::function<std::unique_ptr<FakeOAuthServer>(const QByteArray& name, const QByteArray& song)> serve;
};

// Google asks a new user for the basic scopes first and for Drive on a second page.
const Service services[] = {
    { "Dropbox", "dropboxRow", "DropboxFolderView", "row:" + songName, 1, serveDropboxFolder },
    { "GoogleDrive", "googleDriveRow", "GoogleDriveFolderView", "row:song", 2, serveGoogleDriveFolder },
    { "OneDrive", "oneDriveRow", "OneDriveFolderView", "row:" + songName, 1, serveOneDriveFolder },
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

INSTANTIATE_TEST_SUITE_P(Services, CloudSignInEndToEnd, ::testing::ValuesIn(services),
    [](const ::testing::TestParamInfo<Service>& param) { return param.param.name; });
