#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The Microsoft identity sign-in client: public-client applications over the Microsoft identity
// platform's v2.0 endpoints. Every application reads and writes one account cache (identifier,
// user name and refresh token of each account, in the token store); access tokens are kept in
// memory for the life of the process. Interactive sign-ins open the page in the system browser and
// come back through the app's redirect router to handleResponse. Main thread; completions arrive
// on it.

inline const QString msalErrorDomain = QStringLiteral("MSALErrorDomain");
// Any failure that a new sign-in cannot mend.
constexpr int msalErrorInternal = -50000;
// The silent request cannot succeed: the user must sign in.
constexpr int msalErrorInteractionRequired = -50002;

struct MsalError {
    QString domain = msalErrorDomain;
    int code = msalErrorInternal;
    QString description;
};

struct MsalAccount {
    QString identifier;
    QString username;
    bool operator==(const MsalAccount&) const = default;
};

struct MsalResult {
    QString accessToken;
    MsalAccount account;
};

template <class T> using MsalOutcome = std::variant<T, MsalError>;

// The sign-in host and tenant, such as https://login.microsoftonline.com/consumers.
class MsalAuthority {
public:
    [[nodiscard]] static MsalOutcome<MsalAuthority> fromUrl(const QUrl& url);
    [[nodiscard]] QUrl endpoint(const QString& name) const;

private:
    QUrl url_;
};

struct MsalConfiguration {
    QString clientId;
    MsalAuthority authority;
};

// Where an interactive sign-in is presented from. A presenter that has gone cannot present.
struct MsalWebviewParameters {
    QPointer<QObject> presentingViewController;
};

class MsalPublicClientApplication {
public:
    // A result, an error, or, when the service answered with neither a token nor an account,
    // neither of them.
    using TokenCompletion = std::function<void(std::optional<MsalResult> result, std::optional<MsalError> error)>;

    [[nodiscard]] static MsalOutcome<std::shared_ptr<MsalPublicClientApplication>> create(
        const MsalConfiguration& configuration);
    // Takes a redirect only when it answers an interactive sign-in that is waiting (its state).
    static bool handleResponse(const QUrl& url);

    [[nodiscard]] MsalOutcome<QList<MsalAccount>> allAccounts() const;
    [[nodiscard]] std::optional<MsalError> removeAccount(const MsalAccount& account);
    // The account signed in last, or none.
    void getCurrentAccount(const std::function<void(std::optional<MsalAccount>)>& completion) const;
    // A cached access token that is good for another minute (unless `forceRefresh`), else one from
    // the account's refresh token. No refresh token, or a refusal that asks for a sign-in, gives
    // the interaction code; a refused grant (invalid_grant) also forgets the account.
    void acquireTokenSilent(
        const QStringList& scopes, const MsalAccount& account, TokenCompletion completion, bool forceRefresh = false);
    // Opens the sign-in page with the given prompt ("select_account", ...); each call is a sign-in
    // of its own, with its own state.
    // A sign-in still waiting is given up first.
    void acquireToken(const QStringList& scopes, const MsalWebviewParameters& webview, const QString& prompt,
        TokenCompletion completion);
    // Gives up every interactive sign-in still waiting: each listener closes at once and each
    // completion gets an error with `reason`.
    void abandonSignIns(const QString& reason);

    ~MsalPublicClientApplication();
    MsalPublicClientApplication(const MsalPublicClientApplication&) = delete;
    MsalPublicClientApplication& operator=(const MsalPublicClientApplication&) = delete;

private:
    struct PendingSignIn;

    explicit MsalPublicClientApplication(MsalConfiguration configuration);
    // Every application's waiting sign-ins, for the redirects.
    static std::vector<std::weak_ptr<PendingSignIn>>& waitingSignIns();

    MsalConfiguration configuration_;
    // The interactive sign-ins waiting for their redirect.
    QList<std::shared_ptr<PendingSignIn>> pending_;
};
