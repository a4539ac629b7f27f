/*
 * Keeps the single app-wide Drive client. Each replacement unhooks the previous authorizer's
 * sign-in-ended connection, hooks the new one so that its end clears the client, and signals only
 * on a real change.
 */
#include "import/cloud/GoogleDriveSession.h"

GoogleDriveSession& GoogleDriveSession::shared()
{
    static GoogleDriveSession session;
    return session;
}

void GoogleDriveSession::setGoogleAPIs(std::shared_ptr<GoogleDriveAPI> googleAPIs)
{
    disconnect(signInEnded_);
    const bool changed = googleAPIs_ != googleAPIs;
    googleAPIs_ = std::move(googleAPIs);
    if (OAuthSession* authorizer = googleAPIs_ ? googleAPIs_->service->authorizer() : nullptr)
        signInEnded_ = connect(authorizer, &OAuthSession::signInEnded, this, [this] { setGoogleAPIs(nullptr); });
    if (changed)
        emit googleAPIsChanged();
}
