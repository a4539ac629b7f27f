#include "CloudHarness.h"

#include "import/cloud/GoogleDriveSession.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/ui/PresentationStack.h"

#include <QDateTime>

namespace {
const QString oneDriveAccounts = QStringLiteral("microsoft.accounts");
} // namespace

CloudHarness::CloudHarness()
{
    TokenStore::setShared(&tokens_);
    DropboxClientsManager::setShared(&dropbox_);
    Reachability::setShared(&reachability_);
    setGoogleSignedIn(false);
}

CloudHarness::~CloudHarness()
{
    reset();
    GoogleSignInClient::setShared(nullptr);
    Reachability::setShared(nullptr);
    DropboxClientsManager::setShared(nullptr);
    TokenStore::setShared(nullptr);
}

void CloudHarness::reset()
{
    setDropboxSignedIn(false);
    setOneDriveSignedIn(false);
    setGoogleSignedIn(false);
    setOnline(false);
    opener_.opened.clear();
    dropboxSignIns_ = 0;
    FullScreenAdPresenter::shared().dismiss();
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
        tokens_.write(oneDriveAccounts, R"([{"id":"a1","username":"me@example.com","refresh_token":"r1"}])");
    else
        tokens_.remove(oneDriveAccounts);
}

void CloudHarness::setGoogleSignedIn(bool signedIn)
{
    if (signedIn) {
        const qint64 expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600).toSecsSinceEpoch();
        tokens_.write(QStringLiteral("google"),
            QStringLiteral(R"({"access_token":"token-1","refresh_token":"refresh-1","expires_at":%1})").arg(expiresAt));
    } else {
        tokens_.remove(QStringLiteral("google"));
    }
    // The Drive client holds the old client's session.
    GoogleDriveSession::shared().setGoogleAPIs(nullptr);
    google_ = std::make_unique<GoogleSignInClient>();
    GoogleSignInClient::setShared(google_.get());
}
