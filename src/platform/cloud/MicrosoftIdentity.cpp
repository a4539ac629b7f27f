/*
 * Signs Microsoft accounts in with an authorization-code flow and hands out their access tokens.
 * Accounts and their refresh tokens are kept as one JSON list in the token store, newest first;
 * access tokens live only in a table in memory, one per account. acquireToken makes a
 * PendingSignIn with its own OAuthSession, owned by pending_ and listed weakly in a static table
 * where handleResponse finds it for a redirect; its callbacks, or abandonSignIns, end it.
 * acquireTokenSilent answers from the table while a token has at least a minute left, and
 * otherwise trades the stored refresh token at the token endpoint.
 */
#include "platform/cloud/MicrosoftIdentity.h"

#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Clock.h"
#include "platform/net/RequestDeadline.h"
#include "platform/net/SharedNetwork.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QUuid>

namespace {
// The key in the token store under which the whole account list is kept as one JSON array.
const QString accountCacheKey = QStringLiteral("microsoft.accounts");
// Asked for with every request, so that the answers name the account and bring a refresh token.
const QStringList reservedScopes { QStringLiteral("openid"), QStringLiteral("profile"),
    QStringLiteral("offline_access") };
// A cached access token this close to its expiry is not handed out.
constexpr qint64 expiryMarginSeconds = 60;

struct CachedAccount {
    MsalAccount account;
    QString refreshToken;
};

struct CachedAccessToken {
    QString token;
    QDateTime expiresAt;
};

QHash<QString, CachedAccessToken>& accessTokens()
{
    // Held only in memory, so every access token is fetched again after a relaunch. It holds one
    // token per account, whatever scopes that token was asked for.
    static QHash<QString, CachedAccessToken> tokens;
    return tokens;
}

MsalOutcome<QList<CachedAccount>> readAccounts()
{
    const std::optional<QString> stored = TokenStore::shared().read(accountCacheKey);
    QList<CachedAccount> accounts;
    // Nothing stored gives an empty list, not an error; only text that is not a JSON array is an
    // error.
    if (!stored)
        return accounts;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isArray())
        return MsalError { msalErrorDomain, msalErrorInternal, QStringLiteral("The account cache cannot be read.") };
    // Entries are not checked, so a missing field reads as an empty string.
    for (const QJsonValue& value : document.array()) {
        const QJsonObject entry = value.toObject();
        accounts.append(
            { { entry.value(QStringLiteral("id")).toString(), entry.value(QStringLiteral("username")).toString() },
                entry.value(QStringLiteral("refresh_token")).toString() });
    }
    return accounts;
}

void writeAccounts(const QList<CachedAccount>& accounts)
{
    QJsonArray array;
    for (const CachedAccount& cached : accounts)
        array.append(QJsonObject { { QStringLiteral("id"), cached.account.identifier },
            { QStringLiteral("username"), cached.account.username },
            { QStringLiteral("refresh_token"), cached.refreshToken } });
    // The whole list is rewritten on every change.
    TokenStore::shared().write(accountCacheKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

// Puts the account first, as the one signed in last, replacing an earlier entry of it.
void rememberAccount(const MsalAccount& account, const QString& refreshToken)
{
    // An unreadable cache is replaced by a list holding only this account.
    auto read = readAccounts();
    QList<CachedAccount> accounts = std::holds_alternative<QList<CachedAccount>>(read)
        ? std::get<QList<CachedAccount>>(read)
        : QList<CachedAccount> {};
    accounts.removeIf([&account](const CachedAccount& c) { return c.account.identifier == account.identifier; });
    // Example: [B, A] with A signing in again becomes [A, B], holding A's new refresh token.
    accounts.prepend({ account, refreshToken });
    writeAccounts(accounts);
}

// Forgets the account and its access token; false when it was not signed in.
bool forgetAccount(const QString& identifier)
{
    auto read = readAccounts();
    auto* accounts = std::get_if<QList<CachedAccount>>(&read);
    // removeIf returns how many entries went, so zero means the account was not listed. An
    // unreadable cache also gives false and leaves the stored text as it was.
    if (!accounts || !accounts->removeIf([&](const CachedAccount& c) { return c.account.identifier == identifier; }))
        return false;
    writeAccounts(*accounts);
    accessTokens().remove(identifier);
    return true;
}

// An expiry of now already falls inside the 60-second margin, so the next silent request
// refreshes.
void rememberAccessToken(const QString& identifier, const QString& token, std::optional<QDateTime> expiresAt)
{
    // Without a lifetime the token is used once and then refreshed.
    accessTokens().insert(identifier, { token, expiresAt.value_or(Clock::shared().now()) });
}

// The account an OpenID Connect id_token names. It came straight from the token endpoint over the
// connection of the sign-in, so its claims are read without checking its signature.
std::optional<MsalAccount> accountOf(const QString& idToken)
{
    // An id_token has three dot-separated parts; the middle one holds the claims,
    // base64url-encoded without padding.
    const QStringList parts = idToken.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    const QJsonObject claims = QJsonDocument::fromJson(
        QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
                                   .object();
    // oid comes first, and sub is used when oid is missing or not a string; an empty result means
    // the token names no account.
    const QString identifier
        = claims.value(QStringLiteral("oid")).toString(claims.value(QStringLiteral("sub")).toString());
    if (identifier.isEmpty())
        return std::nullopt;
    return MsalAccount { identifier, claims.value(QStringLiteral("preferred_username")).toString() };
}

QString scopeText(const QStringList& scopes)
{
    // The reserved scopes are always appended: ["scopeA"] becomes "scopeA openid profile
    // offline_access".
    return (scopes + reservedScopes).join(u' ');
}

// A refused refresh: the codes with which the service asks for a sign-in become the interaction
// code; anything else stays a plain error.
MsalError refreshFailure(QNetworkReply* reply, const QByteArray& body)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer came, so the transport's own text is used.
    if (status == 0)
        return { msalErrorDomain, msalErrorInternal, transportFailureText(*reply) };
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QString error = answer.value(QStringLiteral("error")).toString();
    QString description = answer.value(QStringLiteral("error_description")).toString();
    // A blank description becomes the status, e.g. "HTTP 400".
    if (description.trimmed().isEmpty())
        description = QStringLiteral("HTTP %1").arg(status);
    const bool mustInteract = error == QLatin1String("invalid_grant") || error == QLatin1String("interaction_required");
    return { msalErrorDomain, mustInteract ? msalErrorInteractionRequired : msalErrorInternal, description };
}

// RFC 6749 §5.2: the refresh token is revoked or expired, and no retry can mend it.
bool grantRefused(const QByteArray& body)
{
    // Read from the body alone, whatever the status was.
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toString()
        == QLatin1String("invalid_grant");
}
} // namespace

// One interactive sign-in that is still running. pending_ of its application holds it strongly;
// the static table and its callbacks hold it only weakly.
struct MsalPublicClientApplication::PendingSignIn {
    MsalPublicClientApplication* application;
    std::unique_ptr<OAuthSession> session;
    TokenCompletion completion;

    // Ends the sign-in: it leaves its application, and its session, handed back, goes once the
    // call that ended the sign-in has returned. The caller holds the sign-in.
    OAuthSession* end()
    {
        OAuthSession* ended = session.release();
        // Deleted later rather than now, because this runs from a callback of the session itself
        // and the caller goes on reading its tokens.
        ended->deleteLater();
        application->pending_.removeIf([this](const std::shared_ptr<PendingSignIn>& p) { return p.get() == this; });
        return ended;
    }
};

std::vector<std::weak_ptr<MsalPublicClientApplication::PendingSignIn>>& MsalPublicClientApplication::waitingSignIns()
{
    static std::vector<std::weak_ptr<PendingSignIn>> waiting;
    // Expired entries are pruned on every access, so the table lists only sign-ins that some
    // application still owns.
    std::erase_if(waiting, [](const std::weak_ptr<PendingSignIn>& signIn) { return signIn.expired(); });
    return waiting;
}

MsalOutcome<MsalAuthority> MsalAuthority::fromUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || url.path().size() < 2
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return MsalError { msalErrorDomain, msalErrorInternal,
            QStringLiteral("The authority is not a valid address.") };
    MsalAuthority authority;
    authority.url_ = url.adjusted(QUrl::StripTrailingSlash);
    return authority;
}

QUrl MsalAuthority::endpoint(const QString& name) const
{
    QUrl url = url_;
    url.setPath(url_.path() + QStringLiteral("/oauth2/v2.0/") + name);
    return url;
}

MsalPublicClientApplication::MsalPublicClientApplication(MsalConfiguration configuration)
    : configuration_(std::move(configuration))
{ }

MsalOutcome<std::shared_ptr<MsalPublicClientApplication>> MsalPublicClientApplication::create(
    const MsalConfiguration& configuration)
{
    // A client identifier that does not parse as a GUID is refused before any application exists.
    if (QUuid::fromString(configuration.clientId).isNull())
        return MsalError { msalErrorDomain, msalErrorInternal, QStringLiteral("The client identifier is not a GUID.") };
    return std::shared_ptr<MsalPublicClientApplication>(new MsalPublicClientApplication(configuration));
}

MsalPublicClientApplication::~MsalPublicClientApplication() = default;

bool MsalPublicClientApplication::handleResponse(const QUrl& url)
{
    // A copy: a redirect that carries an error ends its sign-in at once.
    const auto waiting = waitingSignIns();
    // The first sign-in whose session waits for this redirect takes it; the ones after it are not
    // asked.
    for (const std::weak_ptr<PendingSignIn>& signIn : waiting) {
        const std::shared_ptr<PendingSignIn> pending = signIn.lock();
        if (!pending || !pending->session || !pending->session->isWaitingFor(url))
            continue;
        // The callback holds the sign-in weakly, so a sign-in abandoned in the meantime makes it
        // do nothing.
        pending->session->completeAuthorization(url, [signIn](const OAuthOutcome& outcome) {
            const std::shared_ptr<PendingSignIn> ending = signIn.lock();
            if (!ending)
                return;
            // The session stays readable until the event loop runs its queued deletion.
            const OAuthSession* session = ending->end();
            if (!outcome.granted) {
                ending->completion(std::nullopt,
                    MsalError { msalErrorDomain, msalErrorInternal, outcome.description.value_or(outcome.error) });
                return;
            }
            const std::optional<MsalAccount> account
                = accountOf(session->extraTokens().value(QStringLiteral("id_token")).toString());
            if (!account) {
                // A grant whose id_token names no account completes with neither a result nor an
                // error.
                ending->completion(std::nullopt, std::nullopt);
                return;
            }
            // The account is stored before the completion runs, so a silent request made from
            // inside the completion already finds it.
            rememberAccount(*account, session->refreshToken());
            rememberAccessToken(account->identifier, session->accessToken(), session->expiresAt());
            ending->completion(MsalResult { session->accessToken(), *account }, std::nullopt);
        });
        return true;
    }
    return false;
}

MsalOutcome<QList<MsalAccount>> MsalPublicClientApplication::allAccounts() const
{
    auto read = readAccounts();
    if (auto* error = std::get_if<MsalError>(&read))
        return *error;
    QList<MsalAccount> accounts;
    // Keeps the cache's order, the most recent sign-in first.
    for (const CachedAccount& cached : std::get<QList<CachedAccount>>(read))
        accounts.append(cached.account);
    return accounts;
}

std::optional<MsalError> MsalPublicClientApplication::removeAccount(const MsalAccount& account)
{
    auto read = readAccounts();
    // An unreadable cache is reported as its own error here, before forgetAccount would take it
    // for an unknown account.
    if (auto* error = std::get_if<MsalError>(&read))
        return *error;
    if (!forgetAccount(account.identifier))
        return MsalError { msalErrorDomain, msalErrorInternal, QStringLiteral("The account is not signed in.") };
    return std::nullopt;
}

void MsalPublicClientApplication::getCurrentAccount(
    const std::function<void(std::optional<MsalAccount>)>& completion) const
{
    auto accounts = allAccounts();
    const auto* list = std::get_if<QList<MsalAccount>>(&accounts);
    // The first cached account, the one signed in last, is current. An error or an empty list both
    // give none, and the completion runs before this call returns.
    completion(list && !list->isEmpty() ? std::optional<MsalAccount>(list->first()) : std::nullopt);
}

void MsalPublicClientApplication::acquireTokenSilent(
    const QStringList& scopes, const MsalAccount& account, TokenCompletion completion, bool forceRefresh)
{
    const auto cached = accessTokens().constFind(account.identifier);
    // Example: at 10:00:00 a token expiring at 10:01:30 has 90 s left and is handed out; at
    // 10:00:45 only 45 s remain, under the margin, so it is refreshed.
    if (!forceRefresh && cached != accessTokens().constEnd()
        && Clock::shared().now().secsTo(cached->expiresAt) >= expiryMarginSeconds) {
        completion(MsalResult { cached->token, account }, std::nullopt);
        return;
    }
    auto read = readAccounts();
    QString refreshToken;
    if (const auto* accounts = std::get_if<QList<CachedAccount>>(&read)) {
        // Every entry is scanned and the last match wins; rememberAccount keeps one entry per
        // identifier.
        for (const CachedAccount& c : *accounts) {
            if (c.account.identifier == account.identifier)
                refreshToken = c.refreshToken;
        }
    }
    // No stored refresh token asks for an interactive sign-in, with the same code a refused
    // refresh gives.
    if (refreshToken.isEmpty()) {
        completion(std::nullopt,
            MsalError {
                msalErrorDomain, msalErrorInteractionRequired, QStringLiteral("The account must sign in again.") });
        return;
    }
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("client_id"), configuration_.clientId);
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), refreshToken);
    form.addQueryItem(QStringLiteral("scope"), scopeText(scopes));
    QNetworkRequest request(configuration_.authority.endpoint(QStringLiteral("token")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = sharedNetworkAccessManager().post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, account, completion] {
        // deleteLater keeps the reply readable for the rest of this callback.
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError) {
            // A refused grant signs the account out: only a new sign-in brings it back.
            if (grantRefused(body))
                forgetAccount(account.identifier);
            completion(std::nullopt, refreshFailure(reply, body));
            return;
        }
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        const QString token = answer.value(QStringLiteral("access_token")).toString();
        if (token.isEmpty()) {
            // A success without an access token completes with neither a result nor an error.
            completion(std::nullopt, std::nullopt);
            return;
        }
        // The service may hand out a new refresh token with each answer; the old one then stops.
        const QString newRefreshToken = answer.value(QStringLiteral("refresh_token")).toString();
        // An answer without a refresh token keeps the stored one and the account's place in the
        // list.
        if (!newRefreshToken.isEmpty())
            rememberAccount(account, newRefreshToken);
        const QJsonValue lifetime = answer.value(QStringLiteral("expires_in"));
        // A numeric expires_in of 3600 sets the expiry an hour from now; without it the token
        // expires at once.
        rememberAccessToken(account.identifier, token,
            lifetime.isDouble() ? std::optional(Clock::shared().now().addSecs(qint64(lifetime.toDouble())))
                                : std::nullopt);
        completion(MsalResult { token, account }, std::nullopt);
    });
}

void MsalPublicClientApplication::acquireToken(
    const QStringList& scopes, const MsalWebviewParameters& webview, const QString& prompt, TokenCompletion completion)
{
    // Without a screen no session is made and the completion answers before this call returns.
    if (!webview.presentingViewController) {
        completion(std::nullopt,
            MsalError {
                msalErrorDomain, msalErrorInternal, QStringLiteral("The sign-in has no screen to present from.") });
        return;
    }
    // Every sign-in still waiting is ended first, each with this reason.
    abandonSignIns(QStringLiteral("The sign-in was started again."));
    OAuthSettings settings;
    settings.clientId = configuration_.clientId;
    settings.authorizationUrl = configuration_.authority.endpoint(QStringLiteral("authorize"));
    settings.tokenUrl = configuration_.authority.endpoint(QStringLiteral("token"));
    settings.authorizationParameters.insert(QStringLiteral("prompt"), prompt);
    auto pending = std::make_shared<PendingSignIn>();
    pending->application = this;
    pending->session = std::make_unique<OAuthSession>(settings);
    pending->completion = std::move(completion);
    pending->session->setScope(scopeText(scopes));
    // pending_ owns the sign-in; the shared table that handleResponse searches only lists it
    // weakly.
    pending_.append(pending);
    waitingSignIns().push_back(pending);
    // The sign-in holds itself only weakly: the application owns it.
    pending->session->authorize([signIn = std::weak_ptr(pending)](const OAuthOutcome& outcome) {
        const std::shared_ptr<PendingSignIn> ending = signIn.lock();
        if (!ending)
            return;
        // Any outcome reaching this callback ends the sign-in as a failure; a granted one comes
        // through handleResponse.
        ending->end();
        ending->completion(std::nullopt,
            MsalError { msalErrorDomain, msalErrorInternal, outcome.description.value_or(outcome.error) });
    });
}

void MsalPublicClientApplication::abandonSignIns(const QString& reason)
{
    // Taken out first: a completion may start another sign-in.
    for (const std::shared_ptr<PendingSignIn>& pending : std::exchange(pending_, {})) {
        pending->session->abandonAuthorization();
        // Deletion is queued rather than immediate, as in end().
        pending->session.release()->deleteLater();
        // Each completion runs after its session has been released; the PendingSignIn itself lasts
        // until the loop's copy of the list is gone.
        pending->completion(std::nullopt, MsalError { msalErrorDomain, msalErrorInternal, reason });
    }
}
