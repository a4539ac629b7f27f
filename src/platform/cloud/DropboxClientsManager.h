#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class DropboxClient;
class OAuthSession;

// Posted when Dropbox refuses the refresh token: the account's tokens are forgotten.
inline const QString dropboxSignInEndedNotification = QStringLiteral("Dropbox_sign_in_ended");

struct DropboxOAuthResult {
    enum class Kind { Success, Error, Cancel };
    Kind kind = Kind::Cancel;
    QString accessToken;
    QString errorKind;
    std::optional<QString> errorDescription;
};

// The Dropbox account of the app: its sign-in, kept across launches in the token store, and the
// authorized client while an account is signed in; a refused refresh token forgets the sign-in
// and posts dropboxSignInEndedNotification. Main thread. Tests install fakes through
// setShared.
class DropboxClientsManager {
public:
    using Completion = std::function<void(std::optional<DropboxOAuthResult>)>;

    DropboxClientsManager();
    virtual ~DropboxClientsManager();
    static DropboxClientsManager& shared();
    static void setShared(DropboxClientsManager* manager);

    virtual void setupWithAppKey(const QString& appKey) { appKey_ = appKey; }
    [[nodiscard]] QString appKey() const { return appKey_; }
    // Whether an account is signed in and its client can be used.
    [[nodiscard]] virtual bool isAuthorized() const;
    // Opens the sign-in page for `scopes` with offline access. A redirect to it that no client
    // takes ends the sign-in through `unclaimed` as an error.
    virtual void authorize(const QStringList& scopes, Completion unclaimed);
    // Takes a redirect only when it answers the sign-in that is waiting (its state).
    virtual bool handleRedirectURL(const QUrl& url, Completion completion);
    // The client of the signed-in account; null while none is.
    [[nodiscard]] virtual DropboxClient* authorizedClient();
    // Signs the account out and forgets its tokens.
    virtual void unlinkClients();

private:
    OAuthSession& session() const;

    QString appKey_;
    mutable std::unique_ptr<OAuthSession> session_;
    mutable std::unique_ptr<DropboxClient> client_;
};
