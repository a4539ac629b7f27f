/*
 * Sets up the app at launch. It makes its playback state the shared one and gives full-screen ads
 * the engine's pause and resume. It then sets up cloud sign-in, starts the ads SDK, installs the
 * database and removes abandoned staging files. Last, it sets the audio category and routes system
 * notifications to the playback engine and the app-open ad controller. Every redirect URL, whether
 * opened or from sign-in listeners, goes to the sign-in redirects.
 */
#include "app/AppDelegate.h"

#include "ads/FullScreenAdPlayback.h"
#include "platform/ads/MobileAds.h"
#include "platform/audio/AudioSession.h"
#include "platform/cloud/DropboxClientsManager.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/SignInClients.h"
#include "platform/core/AppContainer.h"
#include "platform/core/ApplicationStateMonitor.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Console.h"
#include "platform/core/StagingFiles.h"
#include "store/AppDatabase.h"
#include "store/DatabaseInstall.h"
#include "store/TransferFolder.h"

AppDelegate::AppDelegate()
    : DropBox_appKey(BuildSettings::dropboxAppKey())
{ }

AppDelegate::~AppDelegate()
{
    // Observers are removed here because their callbacks reference this object's members, which
    // are destroyed after this body runs.
    for (const auto id : observers_)
        NotificationCenter::defaultCenter().removeObserver(id);
    // Another object may have become the shared state since; that one is left in place.
    if (&PlayerEnvironment::shared() == &player_)
        PlayerEnvironment::setShared(nullptr);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    PlayerEnvironment::setShared(&player_);
    FullScreenAdPlayback::app() = {
        [engine = QPointer(&playbackEngine_)](const FullScreenAd* ad) {
            if (engine)
                engine->pauseForFullScreenAd(ad);
        },
        [engine = QPointer(&playbackEngine_)](const FullScreenAd* ad) {
            if (engine)
                engine->resumeAfterFullScreenAd(ad);
        },
    };

    // qFatal ends the process, so no launch continues without the key.
    if (DropBox_appKey.isEmpty())
        qFatal("The Dropbox app key is empty: set TUNEVALE_DROPBOX_APP_KEY when building.");
    DropboxClientsManager::shared().setupWithAppKey(DropBox_appKey);
    // Sign-in pages return to loopback listeners, which hand their redirects to this router.
    OAuthSession::setRedirectRouter([this](const QUrl& url) { return routeRedirectURL(url, std::nullopt); });

    MicrosoftIdentityClient::shared().setLoggerCallback([](int, const QString&, bool) {});

    MobileAds::sharedInstance().start();

    installDatabase();
    // Before the library is first scanned: what uploads, imports and exports stopped by a crash or a
    // kill left in the store would otherwise take its space for good, unseen.
    if (const auto transfer = FileManager::transferFolderPath())
        removeAbandonedStagingFiles(*transfer);

    if (!AudioSession::shared().setCategory(AudioSession::Category::Playback))
        Console::print(QStringLiteral("Setting category to AVAudioSessionCategoryPlayback failed."));

    auto& center = NotificationCenter::defaultCenter();
    auto& ads = appOpenAdController_;
    // Only interruptions posted by the shared audio session reach the engine.
    observers_ << center.addObserver(
        audioSessionInterruptionNotification, [this](const Notification& n) { playbackEngine_.handleInterruption(n); },
        QVariant::fromValue<QObject*>(&AudioSession::shared()));
    observers_ << center.addObserver(
        ApplicationNotification::didBecomeActive, [&ads](const Notification&) { ads.handleDidBecomeActive(); });
    observers_ << center.addObserver(
        ApplicationNotification::willResignActive, [&ads](const Notification&) { ads.handleWillResignActive(); });
    observers_ << center.addObserver(
        ApplicationNotification::willEnterForeground, [&ads](const Notification&) { ads.handleWillEnterForeground(); });

    playbackEngine_.setupRemoteCommands();
    return true;
}

void AppDelegate::installDatabase()
{
    // Stores the installed path or none, and the database module is given the same value.
    globalDbPath_ = installDatabaseFile(AppContainer::documentsPath());
    setAppDatabasePath(globalDbPath_);
}

bool AppDelegate::applicationOpenURL(const QUrl& url, const QVariantMap& options)
{
    std::optional<QString> sourceApplication;
    const QVariant source = options.value(QStringLiteral("sourceApplication"));
    // A source application that is not a string is ignored.
    if (source.typeId() == QMetaType::QString)
        sourceApplication = source.toString();
    return routeRedirectURL(url, sourceApplication);
}

bool AppDelegate::routeRedirectURL(const QUrl& url, const std::optional<QString>& sourceApplication)
{
    return signInRedirects_.route(url, sourceApplication);
}
