#pragma once

#include <QDateTime>
#include <QMultiMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;
class QNetworkReply;
class OAuthFlow;

// What one service's sign-in needs.
struct OAuthSettings {
    QString clientId;
    QUrl authorizationUrl;
    QUrl tokenUrl;
    // Further parameters of the authorization page's address.
    QMultiMap<QString, QVariant> authorizationParameters;
    // The key of the tokens in the token store; empty when the caller keeps them itself.
    QString tokenKey;
};

// The outcome of a redirect: granted, or the OAuth error with its description.
struct OAuthOutcome {
    bool granted = false;
    QString error;
    std::optional<QString> description;
};

// The sign-in of one account of one service: the OAuth 2.0 authorization-code flow with PKCE
// (S256). The page opens in the system browser; its redirect comes back to a listener on
// 127.0.0.1 that lives for one sign-in and is handed to the app's redirect router, which gives it
// back through completeAuthorization when its state is ours. Tokens live in the token store and
// are refreshed shortly before they expire and once after a 401 answer.
class OAuthSession : public QObject {
    Q_OBJECT
public:
    using OutcomeHandler = std::function<void(const OAuthOutcome&)>;
    // Makes one request with the given access token; the session owns the reply from then on.
    using MakeReply = std::function<QNetworkReply*(QNetworkAccessManager& network, const QString& accessToken)>;
    // The finished reply, or none with a failure text when no token could be had.
    using ReplyHandler = std::function<void(QNetworkReply* reply, const std::optional<QString>& failure)>;

    explicit OAuthSession(OAuthSettings settings, QObject* parent = nullptr);
    ~OAuthSession() override;

    // Where redirects that reach a loopback listener go; the app sets its open-URL router.
    // True when some client took the URL.
    static void setRedirectRouter(std::function<bool(const QUrl&)> router);

    // Opens the sign-in page. A redirect that no client takes (a wrong or missing state) ends
    // this sign-in through `unclaimed`.
    void authorize(OutcomeHandler unclaimed);
    // Whether `redirect` answers the sign-in that is waiting.
    [[nodiscard]] bool isWaitingFor(const QUrl& redirect) const;
    // Ends the waiting sign-in with `redirect`: an error, or the code exchanged for tokens.
    void completeAuthorization(const QUrl& redirect, OutcomeHandler done);
    // Gives up the waiting sign-in, whose page the user left: its listener closes at once and
    // none of its handlers is called.
    void abandonAuthorization();

    // The scope of the next sign-in, as the page expects it (space-separated).
    void setScope(const QString& scope);
    // The scope the token endpoint last reported as granted (space-separated); none when it has
    // not said.
    [[nodiscard]] std::optional<QString> grantedScope() const { return grantedScope_; }
    [[nodiscard]] bool isSignedIn() const;
    [[nodiscard]] QString accessToken() const;
    // The token that ends the whole grant when revoked: the refresh token, else the access token.
    [[nodiscard]] QString grantToken() const;
    [[nodiscard]] QString refreshToken() const { return refreshToken_; }
    [[nodiscard]] std::optional<QDateTime> expiresAt() const { return expiresAt_; }
    // The token answer's other fields, such as an OpenID Connect id_token.
    [[nodiscard]] QVariantMap extraTokens() const;
    void signOut();
    // Runs `next` with a token that does not expire within a minute, refreshing first when needed
    // (always when `forceRefresh`); the failure's text when no token could be had.
    void withFreshToken(std::function<void(const std::optional<QString>& failure)> next, bool forceRefresh = false);

    void send(MakeReply make, ReplyHandler done);
    [[nodiscard]] QNetworkAccessManager& network() { return *network_; }

signals:
    // The service refused the refresh token (invalid_grant: revoked or expired): the tokens are
    // forgotten and only a new sign-in brings the account back.
    void signInEnded();

private:
    // Gives a redirect that reached the listener to the app's router; the text of the page the
    // browser then shows.
    QString handOn(const QUrl& redirect);
    void finishSignIn(const OAuthOutcome& outcome);
    std::optional<QVariantMap> readTokens(QNetworkReply& reply);
    void granted();
    void tokenRequestFailed(const QString& error, const std::optional<QString>& description);
    void sendAttempt(MakeReply make, ReplyHandler done, bool mayRetry);
    void loadTokens();
    void saveTokens();

    OAuthSettings settings_;
    QNetworkAccessManager* network_;
    std::unique_ptr<OAuthFlow> flow_;
    QString verifier_;
    std::optional<QString> pendingState_;
    OutcomeHandler unclaimed_;
    OutcomeHandler done_;
    QString refreshToken_;
    std::optional<QDateTime> expiresAt_;
    std::optional<QString> grantedScope_;
    bool refreshing_ = false;
    QList<std::function<void(const std::optional<QString>&)>> waitingForToken_;
};

// What a request that needed the refused sign-in fails with.
inline const QString signInEndedText = QStringLiteral("The sign-in has ended. Please sign in again.");

// A request to `url` that carries `accessToken` as its Bearer authorization.
[[nodiscard]] QNetworkRequest authorizedRequest(const QUrl& url, const QString& accessToken);
