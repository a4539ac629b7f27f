/*
 * Sets up fake cloud surroundings for the import screens' tests. The constructor installs
 * in-memory tokens, fake Dropbox clients and a fixed reachability as the shared instances, and the
 * destructor clears them, so the harness must outlive everything that uses them. Sign-ins are set
 * by writing or removing token entries, and Google also gets a new sign-in client each time. File
 * routes stream 1 KiB chunks on a server's thread and may wait at a mutex-guarded gate that
 * releaseDownloads opens.
 */
#include "CloudHarness.h"

#include "import/cloud/DropboxAuth.h"
#include "import/cloud/GoogleDriveSession.h"
#include "import/cloud/GoogleDriveSignIn.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/cloud/TokenStore.h"
#include "platform/ui/PresentationStack.h"

#include <QDateTime>
#include <QThread>
#include <QUrlQuery>

#include <memory>

namespace {
// Token store key holding the JSON list of OneDrive accounts.
const QString oneDriveAccounts = QStringLiteral("microsoft.accounts");
} // namespace

CloudHarness::CloudHarness()
{
    TokenStore::setShared(&tokens_);
    DropboxClientsManager::setShared(&dropbox_);
    Reachability::setShared(&reachability_);
    // Besides signing out, this creates the first Google client and makes it the shared one.
    setGoogleSignedIn(false);
    serveDriveListing(200, QStringLiteral(R"({"files":[]})"));
}

CloudHarness::~CloudHarness()
{
    // Reset opens the download gate, so server threads waiting on it can finish before the shared
    // instances go.
    reset();
    GoogleSignInClient::setShared(nullptr);
    Reachability::setShared(nullptr);
    DropboxClientsManager::setShared(nullptr);
    TokenStore::setShared(nullptr);
}

void CloudHarness::reset()
{
    releaseDownloads();
    serveDriveListing(200, QStringLiteral(R"({"files":[]})"));
    setDropboxSignedIn(false);
    setOneDriveSignedIn(false);
    setGoogleSignedIn(false);
    setOnline(false);
    opener_.opened.clear();
    dropboxSignIns_ = 0;
    dropbox_.pending = nullptr;
    FullScreenAdPresenter::shared().dismiss();
    // keyWindow_ is a QPointer, so it becomes null if the window was destroyed, and only a live
    // window is removed from the stack.
    if (keyWindow_)
        PresentationStack::shared().removeWindow(keyWindow_);
    keyWindow_ = nullptr;
}

void CloudHarness::presentFrom(QQuickItem* item)
{
    keyWindow_ = item->window();
    PresentationStack::shared().addWindow(keyWindow_, keyWindow_->contentItem());
    PresentationStack::shared().setWindowKey(keyWindow_, true);
}

void CloudHarness::setOneDriveSignedIn(bool signedIn)
{
    if (signedIn)
        tokens_.write(oneDriveAccounts, R"([{"id":"a1","username":"me@example.com","refresh_token":"refresh-1"}])");
    else
        tokens_.remove(oneDriveAccounts);
}

void CloudHarness::setGoogleSignedIn(bool signedIn)
{
    if (signedIn) {
        // The expiry is one hour ahead, so a restore finds an unexpired access token and needs no
        // refresh.
        const qint64 expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600).toSecsSinceEpoch();
        tokens_.write(QStringLiteral("google"),
            QStringLiteral(R"({"access_token":"token-1","refresh_token":"refresh-1","expires_at":%1})").arg(expiresAt));
    } else {
        tokens_.remove(QStringLiteral("google"));
    }
    // The Drive client holds the old client's session.
    GoogleDriveSession::shared().setGoogleAPIs(nullptr);
    // The new client reads the stored sign-in when it is first used, which is why it is rebuilt
    // after every token change.
    google_ = std::make_unique<GoogleSignInClient>();
    GoogleSignInClient::setShared(google_.get());
}

void CloudHarness::cancelDropboxSignIn()
{
    // std::exchange clears the pending completion before calling it, so a second cancel does
    // nothing.
    if (DropboxClientsManager::Completion pending = std::exchange(dropbox_.pending, nullptr))
        pending(DropboxOAuthResult { DropboxOAuthResult::Kind::Cancel, {}, {}, std::nullopt });
}

void CloudHarness::keepSignInsInMemory()
{
    emit TokenStoreEvents::shared().keptInMemory();
}

bool CloudHarness::answerLastPage(const QString& query)
{
    if (opener_.opened.isEmpty())
        return false;
    // Returns false when no page was opened. Otherwise the last page's own state is appended: for
    // example, "code=abc" is sent as "code=abc&state=" followed by that page's state value.
    const QUrl page = opener_.opened.last();
    return visitRedirect(page, query + QStringLiteral("&state=") + QUrlQuery(page).queryItemValue("state")).answered;
}

void CloudHarness::signInToDrive()
{
    setGoogleSignedIn(true);
    // The restore reads the Google token written just above and installs the Drive client for it.
    GoogleDriveSignIn().restorePreviousSignIn();
}

void CloudHarness::serveDriveListing(int status, const QString& body)
{
    // The body is converted once and captured, so every listing request gets the same response.
    googleServer_.listFiles = [status, body = body.toUtf8()](const HttpRequest&) { return jsonResponse(status, body); };
}

void CloudHarness::serveDriveFile(const QString& id, int status, int kib, bool held)
{
    googleServer_.files.insert(id, answer(status, kib, held));
}

void CloudHarness::serveMicrosoft(const QString& path, int status, const QString& body)
{
    microsoft_.setRoute(
        path.toUtf8(), [status, body = body.toUtf8()](const HttpRequest&) { return jsonResponse(status, body); });
}

void CloudHarness::serveMicrosoftFile(const QString& path, int status, int kib, bool held)
{
    microsoft_.setRoute(path.toUtf8(), answer(status, kib, held));
}

void CloudHarness::releaseDownloads()
{
    holdDownloads(false);
}

void CloudHarness::holdDownloads(bool held)
{
    QMutexLocker lock(&gateMutex_);
    gateOpen_ = !held;
    gateOpened_.wakeAll();
}

FakeOAuthServer::Route CloudHarness::answer(int status, int kib, bool held)
{
    // A refusal is sent at once and never waits at the gate.
    if (status != 200)
        return [status](const HttpRequest&) { return HttpResponse::text(status, "refused"); };
    // There is one gate shared by all routes, so closing it here also holds other file answers at
    // their second KiB.
    if (held)
        holdDownloads(true);
    return [this, kib](const HttpRequest&) {
        HttpResponse response;
        // The counter lives per request and is shared, because the stream callback is copied.
        auto sent = std::make_shared<int>(0);
        // Runs on the server's thread.
        response.stream = HttpStreamBody { [this, kib, sent]() -> std::optional<QByteArray> {
                                              // An empty array ends the body after kib chunks.
                                              // With kib of 0, the body ends at once.
                                              if (*sent == kib)
                                                  return QByteArray();
                                              // Qt reports a download's progress at most every
                                              // 100 ms from its start: the first KiB comes later.
                                              if (*sent == 0)
                                                  QThread::msleep(150);
                                              // A forgotten release holds the rest a few seconds
                                              // at most.
                                              if (*sent == 1) {
                                                  QMutexLocker lock(&gateMutex_);
                                                  const QDeadlineTimer deadline(5000);
                                                  // Waiting stops when the gate opens or when the wait
                                                  // reaches the fixed 5000 ms deadline. Because the
                                                  // deadline is fixed, spurious wakeups cannot extend
                                                  // it.
                                                  while (!gateOpen_ && gateOpened_.wait(&gateMutex_, deadline)) { }
                                              }
                                              ++*sent;
                                              return QByteArray(1024, 'n');
                                          },
            qint64(kib) * 1024 };
        return response;
    };
}
