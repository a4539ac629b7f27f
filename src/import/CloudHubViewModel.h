#pragma once

#include "ads/InterstitialAdLoader.h"
#include "import/CloudRoute.h"
#include "import/cloud/GoogleDriveSignIn.h"
#include "import/local/LocalImportManager.h"
#include "import/local/MusicLibraryAccess.h"
#include "library/SimpleAlert.h"
#include "platform/core/NotificationCenter.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

// The Import tab's hub: the six ways songs come in. It owns the local imports, the music-library
// action, the Google Drive sign-in and an interstitial loader; its cards push their routes on the
// tab's stack through `push`, and so do the folder screens' folder rows through the open...Folder
// calls. The three sign-in flags only title the buttons and are refreshed each time the hub comes
// into view; Dropbox's and Drive's also follow their sign-in's end at once. What a tap does follows
// the Dropbox client and the Drive client (OneDrive's button follows its flag). The first sign-in that can be kept only
// until the app quits is told in its alert. Main thread.
class CloudHubViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LocalImportManager* importManager READ importManager CONSTANT)
    Q_PROPERTY(MusicLibraryAccess* musicLibrary READ musicLibrary CONSTANT)
    Q_PROPERTY(bool showFileImporter READ showFileImporter WRITE setShowFileImporter NOTIFY showFileImporterChanged)
    // Where the file picker opens: the user's home, not whatever folder the app was started in.
    Q_PROPERTY(QUrl fileImporterFolder READ fileImporterFolder CONSTANT)
    // What the file picker offers: the audio types the library lists, in either case.
    Q_PROPERTY(QStringList fileImporterNameFilters READ fileImporterNameFilters CONSTANT)
    Q_PROPERTY(bool isDropboxLoggedIn READ isDropboxLoggedIn NOTIFY isDropboxLoggedInChanged)
    Q_PROPERTY(bool isGoogleDriveLoggedIn READ isGoogleDriveLoggedIn NOTIFY isGoogleDriveLoggedInChanged)
    Q_PROPERTY(bool isOneDriveLoggedIn READ isOneDriveLoggedIn NOTIFY isOneDriveLoggedInChanged)
    // A Google sign-in started from the hub is under way in the browser.
    Q_PROPERTY(bool isSigningInToGoogleDrive READ isSigningInToGoogleDrive NOTIFY isSigningInToGoogleDriveChanged)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
public:
    // How long after the Dropbox root is pushed the interstitial is asked for.
    static constexpr std::chrono::milliseconds dropboxInterstitialDelay { 600 };

    explicit CloudHubViewModel(QObject* parent = nullptr);
    // Pauses and resumes playback around its ads through `playback`.
    explicit CloudHubViewModel(FullScreenAdPlayback playback, QObject* parent = nullptr);
    ~CloudHubViewModel() override;

    [[nodiscard]] LocalImportManager* importManager() { return &importManager_; }
    [[nodiscard]] MusicLibraryAccess* musicLibrary() { return &musicLibrary_; }
    [[nodiscard]] bool showFileImporter() const { return showFileImporter_; }
    void setShowFileImporter(bool show);
    [[nodiscard]] static QUrl fileImporterFolder();
    [[nodiscard]] static QStringList fileImporterNameFilters();
    [[nodiscard]] bool isDropboxLoggedIn() const { return isDropboxLoggedIn_; }
    [[nodiscard]] bool isGoogleDriveLoggedIn() const { return googleDrive_.isGoogleDriveLoggedIn(); }
    [[nodiscard]] bool isOneDriveLoggedIn() const { return isOneDriveLoggedIn_; }
    [[nodiscard]] bool isSigningInToGoogleDrive() const { return googleDrive_.isSigningIn(); }
    [[nodiscard]] bool hasAlert() const { return alert_.has_value(); }
    [[nodiscard]] QString alertTitle() const { return alert_ ? alert_->title : QString(); }
    [[nodiscard]] QString alertMessage() const { return alert_ ? alert_->message : QString(); }
    Q_INVOKABLE void clearAlert();

    // Each time the hub comes into view: loads an interstitial, makes a finished import ask for
    // it, restores an earlier Google sign-in and reads the Dropbox and OneDrive sign-ins again. A
    // Google sign-in page left unanswered no longer covers the hub then.
    Q_INVOKABLE void appear();

    // The "WiFi Transfer" card: asks for an interstitial, then pushes the transfer screen at once;
    // a loader without an ad yet presents one over that screen when it arrives.
    Q_INVOKABLE void openTransfer();
    // The "Import from Files" card.
    Q_INVOKABLE void importFromFiles() { setShowFileImporter(true); }
    // The "Import from Music Library" card.
    Q_INVOKABLE void importFromMusicLibrary() { musicLibrary_.open(); }
    // The Dropbox row: its root at once; signed in, an interstitial shortly after, otherwise the
    // sign-in, whose outcome the pushed screen waits for.
    Q_INVOKABLE void openDropbox();
    // Logout while a Dropbox client is authorized, otherwise the row's action.
    Q_INVOKABLE void toggleDropboxSignIn();
    Q_INVOKABLE void openGoogleDrive() { googleDrive_.openDrive(); }
    Q_INVOKABLE void toggleGoogleDriveSignIn() { googleDrive_.toggleSignIn(); }
    // A Drive screen's "Sign In": the Google sign-in, after which that screen lists itself again;
    // nothing is pushed.
    Q_INVOKABLE void renewGoogleDriveSignIn() { googleDrive_.signInToGoogleDrive(GoogleDriveSignIn::OpenRoot::No); }
    // The OneDrive row: its root, which signs in by itself when it loads.
    Q_INVOKABLE void openOneDrive();
    // Logout while the flag says signed in, otherwise the row's action.
    Q_INVOKABLE void toggleOneDriveSignIn();

    // Pushes of the hub and of the folder screens' folder rows.
    Q_INVOKABLE void openDropboxFolder(const QString& path, const QString& title);
    Q_INVOKABLE void openDriveFolder(const QString& folderId, const QString& title);
    Q_INVOKABLE void openOneDriveFolder(const QString& itemId, const QString& title);

signals:
    void push(const CloudRoute& route);
    void showFileImporterChanged();
    void isDropboxLoggedInChanged();
    void isGoogleDriveLoggedInChanged();
    void isOneDriveLoggedInChanged();
    void isSigningInToGoogleDriveChanged();
    void alertChanged();

private:
    // The flags as the view is created, and what its parts and the Dropbox sign-in tell it.
    void init();
    void setIsDropboxLoggedIn(bool value);
    void setIsOneDriveLoggedIn(bool value);
    void showAlert(const QString& title, const QString& message);

    LocalImportManager importManager_;
    InterstitialAdLoader ads_;
    MusicLibraryAccess musicLibrary_;
    GoogleDriveSignIn googleDrive_;
    bool showFileImporter_ = false;
    bool isDropboxLoggedIn_ = false;
    bool isOneDriveLoggedIn_ = false;
    std::optional<SimpleAlert> alert_;
    QList<NotificationCenter::ObserverId> dropboxObservers_;
};
