#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class GoogleUser;

// The import hub's Google Drive row and its Login/Logout button: the Google sign-in, the Drive
// client it installs in the Google Drive session, and the restore each time the hub comes into view.
// Whether a Drive client is installed, not the flag, decides what the row and button do. Main
// thread.
class GoogleDriveSignIn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isGoogleDriveLoggedIn READ isGoogleDriveLoggedIn NOTIFY isGoogleDriveLoggedInChanged)
    // From the start of an interactive sign-in (the page opens in the browser) to its end, the
    // added Drive scope included.
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY isSigningInChanged)
public:
    explicit GoogleDriveSignIn(QObject* parent = nullptr);

    [[nodiscard]] bool isGoogleDriveLoggedIn() const { return isGoogleDriveLoggedIn_; }
    [[nodiscard]] bool isSigningIn() const { return isSigningIn_; }

    // The row: an alert without network, the sign-in without a Drive client, else the Drive root.
    Q_INVOKABLE void openDrive();
    // The button: the sign-in without a Drive client, else the sign-out. No network test.
    Q_INVOKABLE void toggleSignIn();
    // The hub's appear step: a restored user gets a Drive client whatever its scopes.
    Q_INVOKABLE void restorePreviousSignIn();
    // Stops showing a sign-in as under way, for a page the user left unanswered; an answer that
    // comes later still counts.
    void stopWaiting() { setIsSigningIn(false); }

    // Whether a sign-in that ends with the Drive scope pushes the Drive root.
    enum class OpenRoot { Yes, No };
    void signInToGoogleDrive(OpenRoot openRoot = OpenRoot::Yes);
    void installDriveClient(const GoogleUser& user);

signals:
    void isGoogleDriveLoggedInChanged();
    void isSigningInChanged();
    // Push the Drive folder screen.
    void openDriveFolder(const QString& folderId, const QString& title);
    void showAlert(const QString& title, const QString& message);

private:
    void setIsGoogleDriveLoggedIn(bool value);
    void setIsSigningIn(bool value);
    // Installs the client and, when asked, opens the Drive root.
    void signedIn(const GoogleUser& user, OpenRoot openRoot);

    bool isGoogleDriveLoggedIn_ = false;
    bool isSigningIn_ = false;
    int signInAttempts_ = 0;
};
