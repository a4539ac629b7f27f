/*
 * Wires the Import hub's cards and sign-in buttons to the cloud services and to the tab's
 * navigation. Both constructors run init, which reads the Dropbox and OneDrive sign-in state,
 * forwards the Google Drive sign-in's and the local import's signals, and subscribes to the
 * Dropbox login notifications. The destructor removes those subscriptions. appear refreshes the
 * state each time the hub shows, and the open calls defined here each emit push with a CloudRoute.
 */
#include "import/CloudHubViewModel.h"

#include "import/cloud/DropboxAuth.h"
#include "import/cloud/OneDriveAuth.h"
#include "library/LibraryScan.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Scheduler.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <utility>

CloudHubViewModel::CloudHubViewModel(QObject* parent)
    : QObject(parent)
{
    init();
}

CloudHubViewModel::CloudHubViewModel(FullScreenAdPlayback playback, QObject* parent)
    : QObject(parent)
    , ads_(std::move(playback))
{
    init();
}

CloudHubViewModel::~CloudHubViewModel()
{
    // Each observer id registered in init is removed, so the notification center keeps no handler
    // for this view.
    for (const auto id : dropboxObservers_)
        NotificationCenter::defaultCenter().removeObserver(id);
}

void CloudHubViewModel::init()
{
    // These are read here so the flags are right before the first appear, which reads them again.
    isDropboxLoggedIn_ = DropboxClientsManager::shared().isAuthorized();
    isOneDriveLoggedIn_ = OneDriveAuth::isSignedIn();
    connect(&googleDrive_, &GoogleDriveSignIn::isGoogleDriveLoggedInChanged, this,
        &CloudHubViewModel::isGoogleDriveLoggedInChanged);
    connect(&googleDrive_, &GoogleDriveSignIn::openDriveFolder, this, &CloudHubViewModel::openDriveFolder);
    connect(&googleDrive_, &GoogleDriveSignIn::showAlert, this, &CloudHubViewModel::showAlert);
    connect(&importManager_, &LocalImportManager::endedWithFailures, this, &CloudHubViewModel::showAlert);
    connect(&googleDrive_, &GoogleDriveSignIn::isSigningInChanged, this,
        &CloudHubViewModel::isSigningInToGoogleDriveChanged);
    // A successful login sets the Dropbox flag to true, and the end of the sign-in sets it to
    // false. The QPointer turns a handler that fires after this object is gone into a no-op.
    for (const auto& [name, signedIn] :
        { std::pair { dropboxLoginSuccessNotification, true }, std::pair { dropboxSignInEndedNotification, false } })
        dropboxObservers_ << NotificationCenter::defaultCenter().addObserver(
            name, [self = QPointer(this), signedIn](const Notification&) {
                if (self)
                    self->setIsDropboxLoggedIn(signedIn);
            });
    // Each report that a token was kept only in memory raises this alert, and it replaces any
    // alert already shown.
    connect(&TokenStoreEvents::shared(), &TokenStoreEvents::keptInMemory, this, [this] {
        showAlert(QStringLiteral("Sign-in not saved"),
            QStringLiteral("No keyring is available, so you will need to sign in again after the app quits."));
    });
}

QUrl CloudHubViewModel::fileImporterFolder()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

QStringList CloudHubViewModel::fileImporterNameFilters()
{
    // The extensions are sorted so the filter's order is stable. Each one appears both as listed
    // and upper-cased: "mp3" gives "*.mp3 *.MP3", all inside a single "Audio files (...)" filter.
    QStringList extensions = supportedAudioExtensions().values();
    std::sort(extensions.begin(), extensions.end());
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return { QStringLiteral("Audio files (%1)").arg(patterns.join(u' ')) };
}

void CloudHubViewModel::setShowFileImporter(bool show)
{
    // The setters skip equal values, so the notify signal fires only on a real change.
    if (showFileImporter_ == show)
        return;
    showFileImporter_ = show;
    emit showFileImporterChanged();
}

void CloudHubViewModel::clearAlert()
{
    if (!alert_)
        return;
    alert_.reset();
    emit alertChanged();
}

void CloudHubViewModel::showAlert(const QString& title, const QString& message)
{
    // A new alert replaces the current one, and alertChanged fires even when the text is the same.
    alert_.emplace(title, message);
    emit alertChanged();
}

void CloudHubViewModel::appear()
{
    ads_.loadInterstitial();
    // The hook is replaced on each appear, so only one is ever set. A finished import asks for the
    // interstitial only while the hub still exists.
    importManager_.onFinished = [self = QPointer(this)] {
        if (self)
            self->ads_.showInterstitialIfReady();
    };
    // Any wait on an unanswered Google sign-in page ends before an earlier sign-in is restored.
    googleDrive_.stopWaiting();
    googleDrive_.restorePreviousSignIn();
    setIsDropboxLoggedIn(DropboxClientsManager::shared().isAuthorized());
    setIsOneDriveLoggedIn(OneDriveAuth::isSignedIn());
}

void CloudHubViewModel::openTransfer()
{
    ads_.showInterstitialIfReady();
    emit push(CloudRoute::transfer());
}

void CloudHubViewModel::openDropbox()
{
    // The root is pushed in both cases, so a signed-out user already sees the folder screen while
    // the sign-in runs.
    openDropboxFolder(QString(), QStringLiteral("Dropbox"));
    if (!DropboxClientsManager::shared().isAuthorized()) {
        authorizeDropbox();
        return;
    }
    // The interstitial is asked for 600 ms after the push, and is skipped if the hub is gone by
    // then.
    Scheduler::shared().schedule(dropboxInterstitialDelay, [self = QPointer(this)] {
        if (self)
            self->ads_.showInterstitialIfReady();
    });
}

void CloudHubViewModel::toggleDropboxSignIn()
{
    // This branches on the client itself, not on the cached flag.
    if (!DropboxClientsManager::shared().isAuthorized()) {
        openDropbox();
        return;
    }
    DropboxClientsManager::shared().unlinkClients();
    setIsDropboxLoggedIn(false);
}

void CloudHubViewModel::openOneDrive()
{
    openOneDriveFolder(QStringLiteral("root"), QStringLiteral("OneDrive"));
}

void CloudHubViewModel::toggleOneDriveSignIn()
{
    // Unlike Dropbox, this branches on the cached flag.
    if (!isOneDriveLoggedIn_) {
        openOneDrive();
        return;
    }
    OneDriveAuth::signOut();
    setIsOneDriveLoggedIn(false);
}

void CloudHubViewModel::openDropboxFolder(const QString& path, const QString& title)
{
    emit push(CloudRoute::dropboxFolder(path, title));
}

void CloudHubViewModel::openDriveFolder(const QString& folderId, const QString& title)
{
    emit push(CloudRoute::driveFolder(folderId, title));
}

void CloudHubViewModel::openOneDriveFolder(const QString& itemId, const QString& title)
{
    emit push(CloudRoute::oneDriveFolder(itemId, title));
}

void CloudHubViewModel::setIsDropboxLoggedIn(bool value)
{
    if (isDropboxLoggedIn_ == value)
        return;
    isDropboxLoggedIn_ = value;
    emit isDropboxLoggedInChanged();
}

void CloudHubViewModel::setIsOneDriveLoggedIn(bool value)
{
    if (isOneDriveLoggedIn_ == value)
        return;
    isOneDriveLoggedIn_ = value;
    emit isOneDriveLoggedInChanged();
}
