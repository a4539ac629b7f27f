// The whole app for review: runs it offscreen in a fresh home with a few generated songs and
// renders each onboarding page at rest, entering and shown, then the consent form, the tracking
// prompt, the "Player is not running." alert, every tab, the player with its artwork and queue, the
// interstitial of its fifth appearance, the selection bar, the player over a long title and over a
// song that cannot be opened, and the Wi-Fi transfer screen (off, on with its link, a folder open,
// the help card, empty) and the Import hub (signed out, signed in to all three services, importing,
// the Google Drive row offline) to PNG files. The transfer's server listens on loopback, under a
// made-up Wi-Fi address; the sign-ins are stand-ins and never reach the network.
//   build/tests/app/gallery/app_gallery [--scale N] [--size WxH] <output folder>
// The window is a phone's 390 x 844 points unless --size says otherwise.
#include "app/RootTabViewModel.h"
#include "app/TunevaleApp.h"
#include "generator/AudioFixture.h"
#include "import/CloudHubViewModel.h"
#include "import/cloud/GoogleDriveSession.h"
#include "import/transfer/TransferViewModel.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/ads/TrackingManager.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/AppContainer.h"
#include "platform/core/BackgroundTasks.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/InterfaceAddresses.h"
#include "platform/net/Reachability.h"
#include "playback/PlayerEnvironment.h"
#include "store/songInfoModel.h"
#include "support/FakeDropboxClients.h"
#include "support/ManualAnimationDriver.h"
#include "support/ScreenshotApp.h"
#include "support/VisualChild.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
struct GallerySong {
    const char* fileName;
    const char* title;
    double seconds;
    QColor from, to;
};

const GallerySong gallerySongs[] = {
    { "Harbour Lights.mp3", "Harbour Lights", 221, QColor(38, 84, 160), QColor(226, 120, 160) },
    { "Paper Planes.m4a", "Paper Planes", 185, QColor(255, 179, 71), QColor(255, 94, 138) },
    { "Night Drive.flac", "Night Drive", 64, QColor(18, 156, 196), QColor(58, 47, 143) },
    { "Field Recording 07.wav", "", 12, QColor(), QColor() },
};

AttachedPicture coverArt(const GallerySong& song)
{
    QImage image = diagonalGradient(600, song.from, song.to);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.drawEllipse(QPointF(300, 330), 130, 130);
    painter.end();
    return encodedPicture(image);
}

QString transferFolder()
{
    const QString transfer = QDir(AppContainer::documentsPath()).filePath(QStringLiteral("Transfer"));
    QDir().mkpath(transfer);
    return transfer;
}

QList<songInfoModel> writeSongs(const QString& folder, const QList<GallerySong>& gallery)
{
    QDir().mkpath(folder);
    QList<songInfoModel> songs;
    for (const GallerySong& song : gallery) {
        AudioFixture fixture;
        fixture.durationSeconds = song.seconds;
        fixture.sampleRate = 22050;
        fixture.channels = 1;
        if (song.from.isValid()) {
            fixture.tags = { { QStringLiteral("title"), QString::fromUtf8(song.title) },
                { QStringLiteral("artist"), QStringLiteral("Tunevale Gallery") } };
            fixture.pictures = { coverArt(song) };
        }
        const QString path = QDir(folder).filePath(QString::fromUtf8(song.fileName));
        const QString error = writeAudioFixture(path, fixture);
        if (!error.isEmpty())
            std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        songs.append(songInfoModel::init(path));
    }
    return songs;
}

QList<songInfoModel> writeLibrary()
{
    return writeSongs(transferFolder(), QList<GallerySong>(std::begin(gallerySongs), std::end(gallerySongs)));
}

// A song whose name is longer than the screen is wide, and one that holds no audio.
QList<songInfoModel> writeAwkwardSongs()
{
    const QDir transfer(transferFolder());
    const QString longName
        = transfer.filePath(QStringLiteral("A song whose title runs on far beyond the width of any phone screen.mp3"));
    AudioFixture fixture;
    fixture.durationSeconds = 30;
    fixture.sampleRate = 22050;
    fixture.channels = 1;
    if (const QString error = writeAudioFixture(longName, fixture); !error.isEmpty())
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(longName), qPrintable(error));
    const QString broken = transfer.filePath(QStringLiteral("Cannot Be Opened.mp3"));
    QFile file(broken);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, '\x5a')) != 4096)
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(broken));
    return { songInfoModel::init(longName), songInfoModel::init(broken) };
}

// Runs the events until `ready` holds, or for five seconds at most; then lets the frame settle a
// moment.
bool waitFor(const std::function<bool()>& ready)
{
    if (!processEventsUntil(ready, 5000))
        return false;
    processEventsFor(400);
    return true;
}

QQuickItem* child(QObject* root, const char* name)
{
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("TUNEVALE_AUDIO_OUTPUT", "null");
    QTemporaryDir home;
    qputenv("TUNEVALE_HOME", home.path().toUtf8());
    ScreenshotApp screenshots(argc, argv, QStringLiteral("app-gallery"));
    if (screenshots.folder().isEmpty())
        return 1;
    // Sign-ins the Import hub shows, set further on.
    MemoryTokenStore tokens;
    TokenStore::setShared(&tokens);
    FakeDropboxClients dropbox;
    DropboxClientsManager::setShared(&dropbox);
    FixedReachability reachability { true };
    Reachability::setShared(&reachability);

    const QList<songInfoModel> songs = writeLibrary();
    // The onboarding's entrances are caught at set moments of animation time that only we move on.
    auto animationClock = std::make_unique<ManualAnimationDriver>();
    TunevaleApp app;
    if (!app.start({}))
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(app.appDelegate.getWindow());
    QQuickItem* onboarding = window ? child(window, "OnboardingView") : nullptr;
    if (!onboarding)
        return 1;
    window->resize(screenshots.windowSize(QSize(390, 844)));

    bool failed = false;
    const auto render = [&](const QString& name, const std::function<bool()>& ready) {
        if (!waitFor(ready))
            std::fprintf(stderr, "%s did not get ready; rendering it as it is\n", qPrintable(name));
        if (!screenshots.save(window, name))
            failed = true;
    };

    // The first activation asks for tracking a second later, over the onboarding; the prompt is
    // rendered on its own further on.
    waitFor([] { return TrackingManager::shared().promptVisible(); });
    TrackingManager::shared().answerPrompt(false);

    for (int page = 0; page < 4; ++page) {
        onboarding->setProperty("currentPage", page);
        QQuickItem* pageView = visualChild(onboarding, QStringLiteral("page%1").arg(page));
        const QString name = QStringLiteral("onboarding-%1-").arg(page);
        render(name + QStringLiteral("rest"), [&] { return pageView->property("entering").toBool(); });
        animationClock->advanceBy(450);
        render(name + QStringLiteral("entering"), [] { return true; });
        animationClock->advanceBy(900);
        render(name + QStringLiteral("shown"), [] { return true; });
    }
    QMetaObject::invokeMethod(onboarding, "completeOnboarding");
    animationClock->advanceBy(250);
    render(QStringLiteral("onboarding-fading-out"), [] { return true; });
    animationClock.reset();

    QQuickItem* frameView = nullptr;
    waitFor([&] { return (frameView = child(window, "RootTabView")) != nullptr; });
    if (!frameView)
        return 1;
    auto* frame = frameView->property("frame").value<RootTabViewModel*>();

    render(QStringLiteral("consent-form"), [] { return ConsentInformation::shared().formVisible(); });
    ConsentInformation::shared().answerForm(true);
    UserDefaults::standard().removeObject(QStringLiteral("TunevaleTrackingAuthorizationStatus"));
    TrackingManager::shared().requestTrackingAuthorization([](TrackingManager::AuthorizationStatus) {});
    render(QStringLiteral("tracking-prompt"), [] { return TrackingManager::shared().promptVisible(); });
    TrackingManager::shared().answerPrompt(false);

    frame->playerButtonTapped();
    render(QStringLiteral("alert-player-not-running"), [&] {
        const QObject* alert = frameView->findChild<QObject*>("playerUnavailableAlert");
        return alert && alert->property("opened").toBool();
    });
    frame->setShowPlayerUnavailableAlert(false);

    const std::pair<RootTabViewModel::Tab, const char*> tabs[] = {
        { RootTabViewModel::Tab::Songs, "tab-songs" },
        { RootTabViewModel::Tab::Cloud, "tab-import" },
        { RootTabViewModel::Tab::Spacer, "tab-spacer" },
        { RootTabViewModel::Tab::Favorites, "tab-favorite" },
        { RootTabViewModel::Tab::Playlists, "tab-playlists" },
    };
    for (const auto& [tab, name] : tabs) {
        frame->setSelectedTab(tab);
        render(QString::fromLatin1(name), [] { return true; });
    }
    frame->setSelectedTab(RootTabViewModel::Tab::Songs);

    PlayerEnvironment::shared().startQueue(songs, QStringLiteral("Songs"), 0);
    QQuickItem* cover = child(frameView, "playerCover");
    waitFor([&] { return cover->y() == 0; });
    app.appDelegate.playbackEngine().setCurrentTime(65);
    render(QStringLiteral("player"), [&] { return PlayerEnvironment::shared().currentTime() >= 65; });

    PlayerEnvironment::shared().playNext();
    PlayerEnvironment::shared().togglePlayPause();
    render(QStringLiteral("player-second-song-paused"), [] { return !PlayerEnvironment::shared().isPlaying(); });

    // The player has appeared once; the fifth appearance brings the interstitial two seconds later.
    for (int appearance = 2; appearance <= 5; ++appearance) {
        PlayerEnvironment::shared().setIsPlayerPresented(false);
        waitFor([&] { return !cover->property("active").toBool(); });
        frame->playerButtonTapped();
        waitFor([&] { return cover->y() == 0; });
    }
    render(
        QStringLiteral("player-interstitial"), [] { return FullScreenAdPresenter::shared().presentedAd() != nullptr; });
    FullScreenAdPresenter::shared().dismiss();

    PlayerEnvironment::shared().setIsPlayerPresented(false);
    waitFor([&] { return !cover->property("active").toBool(); });
    // One song selected on the Songs screen: its selection bar shows and the player button drops.
    QObject* actions
        = frameView->findChild<QObject*>(QStringLiteral("SongsView"))->property("actions").value<QObject*>();
    QMetaObject::invokeMethod(actions, "selectOrCancel");
    QMetaObject::invokeMethod(actions, "toggle", Q_ARG(QString, *songs.first().songLink));
    render(QStringLiteral("tab-songs-selection-bar"), [&] { return frame->selectionBarVisible(); });

    // Away to another tab and back while selecting: the bar shows again, the player button stays up.
    frame->setSelectedTab(RootTabViewModel::Tab::Favorites);
    waitFor([&] { return !frame->selectionBarVisible(); });
    frame->setSelectedTab(RootTabViewModel::Tab::Songs);
    render(QStringLiteral("tab-songs-selection-bar-after-tab-switch"), [] { return true; });
    QMetaObject::invokeMethod(actions, "selectOrCancel");

    PlayerEnvironment::shared().startQueue(writeAwkwardSongs(), QStringLiteral("Songs"), 0);
    waitFor([&] { return cover->y() == 0; });
    render(QStringLiteral("player-long-title"), [] { return PlayerEnvironment::shared().isPlaying(); });

    // The song that cannot be opened; then its play button is tapped.
    PlayerEnvironment::shared().playNext();
    PlayerEnvironment::shared().togglePlayPause();
    QQuickItem* playerView = child(frameView, "PlayerView");
    render(QStringLiteral("player-song-that-cannot-be-opened"),
        [&] { return child(playerView, "unplayableMessage")->isVisible(); });
    PlayerEnvironment::shared().setIsPlayerPresented(false);
    waitFor([&] { return !cover->property("active").toBool(); });

    // The Wi-Fi transfer screen, pushed by the Import tab's card; the ad that the card asks for is
    // closed first.
    writeSongs(QDir(transferFolder()).filePath(QStringLiteral("Road Trip")),
        { { "Coastline.mp3", "Coastline", 203, QColor(20, 120, 140), QColor(240, 200, 120) },
            { "Dunes.flac", "Dunes", 158, QColor(200, 90, 40), QColor(250, 220, 160) } });
    InterfaceAddresses::setProvider(
        [] { return std::optional<QList<InterfaceAddress>>({ InterfaceAddress::ipv4("wlan0", "192.168.1.24") }); });
    frame->setSelectedTab(RootTabViewModel::Tab::Cloud);
    waitFor([] { return true; });
    frameView->findChild<CloudHubViewModel*>()->openTransfer();
    waitFor([] { return FullScreenAdPresenter::shared().presentedAd() != nullptr; });
    FullScreenAdPresenter::shared().dismiss();
    QQuickItem* transferView = child(frameView, "TransferView");
    auto* transfer = transferView->property("viewModel").value<TransferViewModel*>();
    render(QStringLiteral("transfer-off"), [&] { return transfer->folders().contains(QStringLiteral("Road Trip")); });

    // Port 8080 on loopback when it is free, as the link would read on a phone.
    transfer->setServerEndpoint(QHostAddress::LocalHost, 8080);
    transfer->toggleServer();
    if (!transfer->isServerRunning()) {
        transfer->setServerStartError(std::nullopt);
        transfer->setServerEndpoint(QHostAddress::LocalHost, 0);
        transfer->toggleServer();
    }
    render(QStringLiteral("transfer-on"), [&] { return transfer->isServerRunning(); });

    transfer->openFolder(QStringLiteral("Road Trip"));
    render(QStringLiteral("transfer-folder"), [&] { return transfer->songs().size() == 2; });

    transferView->setProperty("showInfo", true);
    render(QStringLiteral("help-sheet"),
        [&] { return transferView->findChild<QObject*>(QStringLiteral("infoSheet"))->property("opened").toBool(); });
    transferView->setProperty("showInfo", false);

    transfer->stopServer();
    QDir(transferFolder()).removeRecursively();
    QDir().mkpath(transferFolder());
    transfer->closeFolder();
    render(
        QStringLiteral("transfer-empty"), [&] { return transfer->songs().isEmpty() && transfer->folders().isEmpty(); });

    // Back on the Import hub (the item of the tab's loader), signed out of everything.
    QQuickItem* importTab = child(frameView, "cloudTab")->property("item").value<QQuickItem*>();
    auto* hub = importTab->property("viewModel").value<CloudHubViewModel*>();
    QMetaObject::invokeMethod(importTab, "pop");
    render(QStringLiteral("import-signed-out"), [&] { return importTab->property("depth").toInt() == 1; });

    // Signed in to all three, as an earlier launch left them: the hub reads them when it comes
    // into view again.
    dropbox.authorized = true;
    tokens.write(QStringLiteral("microsoft.accounts"),
        QStringLiteral(R"([{"id":"a1","username":"me@example.com","refresh_token":"r1"}])"));
    tokens.write(QStringLiteral("google"),
        QStringLiteral(R"({"access_token":"a","refresh_token":"r","expires_at":%1})")
            .arg(QDateTime::currentDateTimeUtc().addSecs(3600).toSecsSinceEpoch()));
    GoogleSignInClient google;
    GoogleSignInClient::setShared(&google);
    frame->setSelectedTab(RootTabViewModel::Tab::Songs);
    waitFor([] { return true; });
    frame->setSelectedTab(RootTabViewModel::Tab::Cloud);
    render(QStringLiteral("import-signed-in"),
        [&] { return hub->isDropboxLoggedIn() && hub->isGoogleDriveLoggedIn() && hub->isOneDriveLoggedIn(); });

    // An import of a picked song holds the overlay while its copy, held back, waits to run.
    const QList<songInfoModel> picked = writeSongs(QDir(home.path()).filePath(QStringLiteral("Picked")),
        { { "Slow Song.mp3", "Slow Song", 95, QColor(90, 60, 170), QColor(250, 150, 90) } });
    holdBackgroundWork();
    hub->importManager()->importFiles({ QUrl::fromLocalFile(*picked.first().songLink) });
    render(QStringLiteral("import-importing"), [&] { return hub->importManager()->isImporting(); });
    releaseBackgroundWork();
    waitFor([&] { return !hub->importManager()->isImporting(); });
    FullScreenAdPresenter::shared().dismiss();

    // The Google Drive row without a network.
    reachability.set(false);
    hub->openGoogleDrive();
    render(QStringLiteral("import-drive-offline"), [&] {
        QObject* alert = importTab->findChild<QObject*>(QStringLiteral("hubAlert"));
        return alert && alert->property("opened").toBool();
    });
    hub->clearAlert();
    GoogleSignInClient::setShared(nullptr);
    GoogleDriveSession::shared().setGoogleAPIs(nullptr);
    return failed ? 1 : 0;
}
