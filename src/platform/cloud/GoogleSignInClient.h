#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class GoogleSignInClient;
class OAuthSession;

// The signed-in Google user: the scopes granted so far and the authorizer of its requests.
class GoogleUser {
public:
    GoogleUser(GoogleSignInClient& client, std::optional<QStringList> grantedScopes);

    [[nodiscard]] const std::optional<QStringList>& grantedScopes() const { return grantedScopes_; }
    // Signs every request of the user; refreshes the token when it runs out.
    [[nodiscard]] OAuthSession& authorizer() const;
    // Asks for `scopes` on top of those granted, with a second consent, presented from `presenter`.
    void addScopes(const QStringList& scopes, QObject* presenter,
        std::function<void(std::shared_ptr<GoogleUser>, std::optional<QString>)> completion);

private:
    GoogleSignInClient& client_;
    std::optional<QStringList> grantedScopes_;
};

// The Google account of the app, on the shared sign-in layer: its page opens in the browser,
// the redirect comes back to a loopback listener and through the app's redirect router. Tokens
// stay in the token store across launches. Completions come on the main thread. Tests install
// fakes through setShared.
class GoogleSignInClient {
public:
    // The user, or none with the error's text.
    using Completion = std::function<void(std::shared_ptr<GoogleUser> user, std::optional<QString> error)>;

    GoogleSignInClient();
    virtual ~GoogleSignInClient();
    static GoogleSignInClient& shared();
    static void setShared(GoogleSignInClient* client);

    // Interactive sign-in with the basic scopes. Without a presenter nothing happens.
    virtual void signIn(QObject* presenter, Completion completion);
    // The user of an earlier sign-in, from the stored tokens; an error when there is none or its
    // refresh token is no longer good.
    virtual void restorePreviousSignIn(Completion completion);
    // Revokes the grant at Google and forgets the stored tokens.
    virtual void signOut();
    [[nodiscard]] virtual std::shared_ptr<GoogleUser> currentUser();
    // Takes a redirect only when it answers the sign-in that is waiting (its state).
    virtual bool handleURL(const QUrl& url);

    virtual void addScopes(const QStringList& scopes, QObject* presenter, Completion completion);
    [[nodiscard]] OAuthSession& session() const;

private:
    void authorize(const QStringList& scopes, Completion completion);
    std::shared_ptr<GoogleUser> userFromSession();

    mutable std::unique_ptr<OAuthSession> session_;
    Completion pending_;
};

// The OAuth scope of reading the user's Drive files.
inline const QString driveReadonlyScope = QStringLiteral("https://www.googleapis.com/auth/drive.readonly");
