/*
 * Runs the hub's Google Drive sign-in: the interactive sign-in, a further request for the Drive
 * read-only scope when the user lacks it, and the restore of an earlier sign-in. Each success
 * builds a Drive service on the user's authorizer and installs it in the shared session. Every
 * action checks the session, not the logged-in flag, and the flag returns to false whenever the
 * session loses its client elsewhere. Callbacks hold the object through QPointer, so a destroyed
 * instance ignores late answers.
 */
#include "import/cloud/GoogleDriveSignIn.h"

#include "import/cloud/GoogleDriveAPI.h"
#include "import/cloud/GoogleDriveSession.h"
#include "import/cloud/NetworkReachable.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/ui/PresentationStack.h"

#include <QPointer>

namespace {
// True only for a user whose granted scopes exist and include the Drive read-only scope; a missing
// scope list counts as not granted.
bool hasDriveScope(const std::shared_ptr<GoogleUser>& user)
{
    return user && user->grantedScopes() && user->grantedScopes()->contains(driveReadonlyScope);
}
} // namespace

GoogleDriveSignIn::GoogleDriveSignIn(QObject* parent)
    : QObject(parent)
{
    // A Drive client that goes by itself (its sign-in refused) leaves the hub signed out.
    connect(&GoogleDriveSession::shared(), &GoogleDriveSession::googleAPIsChanged, this, [this] {
        if (!GoogleDriveSession::shared().googleAPIs())
            setIsGoogleDriveLoggedIn(false);
    });
}

void GoogleDriveSignIn::openDrive()
{
    if (!Utilities::isNetworkReachable()) {
        emit showAlert(QStringLiteral("Network error"), QStringLiteral("Please check network connection."));
        return;
    }
    // A user the sign-in client still holds is not enough: only a Drive client opens the folder.
    if (!GoogleDriveSession::shared().googleAPIs()) {
        signInToGoogleDrive();
        return;
    }
    emit openDriveFolder(QStringLiteral("root"), QStringLiteral("Google Drive"));
}

void GoogleDriveSignIn::toggleSignIn()
{
    if (!GoogleDriveSession::shared().googleAPIs()) {
        signInToGoogleDrive();
        return;
    }
    // Signs out of the Google client, then clears the session, whose change signal also reaches
    // the constructor's handler; the setter ignores the repeated false, so only one change is
    // emitted.
    GoogleSignInClient::shared().signOut();
    GoogleDriveSession::shared().setGoogleAPIs(nullptr);
    setIsGoogleDriveLoggedIn(false);
}

void GoogleDriveSignIn::restorePreviousSignIn()
{
    QPointer<GoogleDriveSignIn> self(this);
    GoogleSignInClient::shared().restorePreviousSignIn(
        [self](std::shared_ptr<GoogleUser> user, std::optional<QString> error) {
            // Only a restored user without an error installs a client; a failed restore leaves the
            // hub as it was and shows nothing.
            if (self && user && !error)
                self->installDriveClient(*user);
        });
}

void GoogleDriveSignIn::signInToGoogleDrive(OpenRoot openRoot)
{
    QPointer<QObject> presenter = PresentationStack::shared().topMostViewController();
    // Without a screen to present from, nothing starts and the signing-in flag stays untouched.
    if (!presenter)
        return;
    QPointer<GoogleDriveSignIn> self(this);
    // A sign-in started again gives up the one before, whose end then no longer ends the wait.
    const int attempt = ++signInAttempts_;
    const auto ended = [self, attempt] {
        if (self && self->signInAttempts_ == attempt)
            self->setIsSigningIn(false);
    };
    setIsSigningIn(true);
    GoogleSignInClient::shared().signIn(
        presenter, [self, presenter, ended, openRoot](std::shared_ptr<GoogleUser> user, std::optional<QString> error) {
            if (!self)
                return;
            // The user already holds the Drive scope, so no second prompt is needed.
            if (!error && hasDriveScope(user)) {
                self->signedIn(*user, openRoot);
                return;
            }
            // The scope request needs a screen to present from, as the sign-in did.
            if (error || !user || !presenter) {
                ended();
                return;
            }
            // Signed in but without the scope: ask for it incrementally. Only a grant that then
            // includes it installs the client; anything else just ends the wait.
            user->addScopes({ driveReadonlyScope }, presenter,
                [self, ended, openRoot](std::shared_ptr<GoogleUser> added, std::optional<QString> addError) {
                    if (self && !addError && hasDriveScope(added))
                        self->signedIn(*added, openRoot);
                    else
                        ended();
                });
        });
}

void GoogleDriveSignIn::installDriveClient(const GoogleUser& user)
{
    auto service = std::make_shared<GoogleDriveService>();
    service->setAuthorizer(&user.authorizer());
    service->setShouldFetchNextPages(true);
    GoogleDriveSession::shared().setGoogleAPIs(std::make_shared<GoogleDriveAPI>(service));
    setIsGoogleDriveLoggedIn(true);
}

void GoogleDriveSignIn::signedIn(const GoogleUser& user, OpenRoot openRoot)
{
    // Clears the waiting flag without checking the attempt number, so any sign-in that returns
    // with the scope counts, even one that a newer attempt superseded.
    setIsSigningIn(false);
    installDriveClient(user);
    if (openRoot == OpenRoot::Yes)
        emit openDriveFolder(QStringLiteral("root"), QStringLiteral("Google Drive"));
}

void GoogleDriveSignIn::setIsGoogleDriveLoggedIn(bool value)
{
    if (isGoogleDriveLoggedIn_ == value)
        return;
    isGoogleDriveLoggedIn_ = value;
    emit isGoogleDriveLoggedInChanged();
}

void GoogleDriveSignIn::setIsSigningIn(bool value)
{
    if (isSigningIn_ == value)
        return;
    isSigningIn_ = value;
    emit isSigningInChanged();
}
