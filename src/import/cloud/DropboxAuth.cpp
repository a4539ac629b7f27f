/*
 * Runs the Dropbox sign-in. authorizeDropbox starts it through the shared clients manager. The
 * outcome comes back in handleDropboxAuthResult, which turns it into a notification on the main
 * thread. A cancel or an error goes through postDropboxLoginFailure, which drops the failure when
 * a client is already authorized.
 */
#include "import/cloud/DropboxAuth.h"

#include "platform/core/Console.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/PresentationStack.h"

#include <QCoreApplication>

void authorizeDropbox()
{
    // With no view controller to present from, no sign-in starts and no notification is posted.
    if (!PresentationStack::shared().topMostViewController())
        return;
    DropboxClientsManager::shared().authorize(
        dropboxScopes, [](std::optional<DropboxOAuthResult> result) { handleDropboxAuthResult(result); });
}

void handleDropboxAuthResult(std::optional<DropboxOAuthResult> result)
{
    if (!result)
        return;
    // The work is queued on the application object, so the notification is posted from the main
    // event loop whichever thread delivered the result.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [result = *result] {
            switch (result.kind) {
            case DropboxOAuthResult::Kind::Success:
                NotificationCenter::defaultCenter().post(dropboxLoginSuccessNotification);
                break;
            case DropboxOAuthResult::Kind::Cancel:
                Console::print(QStringLiteral("[Dropbox] User cancelled OAuth flow."));
                postDropboxLoginFailure(std::nullopt);
                break;
            case DropboxOAuthResult::Kind::Error:
                Console::print(QStringLiteral("[Dropbox] OAuth error ") + result.errorKind + QStringLiteral(": ")
                    + result.errorDescription.value_or(QString()));
                postDropboxLoginFailure(result.errorDescription);
                break;
            }
        },
        Qt::QueuedConnection);
}

void postDropboxLoginFailure(const std::optional<QString>& description)
{
    if (DropboxClientsManager::shared().isAuthorized()) {
        Console::print(QStringLiteral("[Dropbox] Ignoring OAuth failure — client is already authorized."));
        return;
    }
    NotificationCenter::defaultCenter().post(
        dropboxLoginFailedNotification, description ? QVariant(*description) : QVariant());
}
