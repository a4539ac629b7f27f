/*
 * Runs one service's sign-in and keeps its tokens. The constructor builds the flow with hooks that
 * add the PKCE and settings parameters, read token answers and hand loopback redirects to the
 * app's router; it then loads any stored tokens. authorize starts a sign-in with a fresh verifier
 * and state. The router hands the matching redirect to completeAuthorization, which exchanges the
 * code, and granted or tokenRequestFailed end the sign-in through finishSignIn. withFreshToken
 * queues callers behind a single refresh, and send retries once with a forced refresh after a 401.
 */
#include "platform/cloud/OAuthSession.h"

#include "platform/cloud/OAuthFlow.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpQuery.h"
#include "platform/net/JsonBody.h"
#include "platform/net/RequestDeadline.h"
#include "platform/net/UrlOpener.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

namespace {
// A single router is shared by every session and held in a function-local static. It stays empty
// until setRedirectRouter runs, and while it is empty handOn treats each redirect as unclaimed.
std::function<bool(const QUrl&)>& redirectRouter()
{
    static std::function<bool(const QUrl&)> router;
    return router;
}

// Base64url without padding, as the PKCE code challenge needs; for example, a 32-byte SHA-256
// digest becomes 43 characters.
QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomText(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    // Only bytes / 4 whole words are filled, so `bytes` must be a multiple of four for all of it
    // to be random. Both callers pass a multiple of four: 48 bytes give 64 characters and 24 give
    // 32.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), bytes / 4);
    return base64Url(random);
}

// A parameter of a redirect, whose query is form-encoded as a page's form is.
std::optional<QString> redirectValue(const QUrl& redirect, QByteArrayView name)
{
    // Takes the first value of `name` from the fully encoded query and form-decodes it. A
    // parameter that is absent gives none.
    const std::optional<QByteArray> raw
        = firstQueryValue(queryItems("?" + redirect.query(QUrl::FullyEncoded).toUtf8()), name);
    if (!raw)
        return std::nullopt;
    return formDecoded(*raw);
}

// The listener's page in the browser once the service has sent the user back.
const QString answeredPage = QStringLiteral("Callback received. Feel free to close this page.");
// handOn answers with answeredPage only when the router claimed the redirect and the redirect
// carries a code. Otherwise, for example an error redirect or one with the wrong state, it answers
// with failedPage.
const QString failedPage = QStringLiteral("Sign-in did not complete. Feel free to close this page.");

// A token this close to its expiry is refreshed before use.
constexpr qint64 refreshMarginSeconds = 60;

// Field names of the JSON kept in the token store; access_token and scope are also the keys read
// from the token endpoint's answer.
const QString accessTokenKey = QStringLiteral("access_token");
const QString refreshTokenKey = QStringLiteral("refresh_token");
const QString expiresAtKey = QStringLiteral("expires_at");
const QString scopeKey = QStringLiteral("scope");
} // namespace

OAuthSession::OAuthSession(OAuthSettings settings, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , network_(new DeadlineNetworkAccessManager(this))
{
    OAuthFlow::Hooks hooks;
    hooks.modifyParameters = [this](OAuthFlow::Stage stage, QMultiMap<QString, QVariant>& parameters) {
        switch (stage) {
        case OAuthFlow::Stage::RequestingAuthorization: {
            // The challenge is the SHA-256 of the verifier made in authorize, and the exchange
            // sends that same verifier back. verifier_ must therefore stay unchanged between grant
            // and requestAccessToken. The settings' parameters are inserted after the library's
            // own, and a QMultiMap keeps both values when a key repeats.
            const QByteArray challenge = QCryptographicHash::hash(verifier_.toLatin1(), QCryptographicHash::Sha256);
            parameters.insert(QStringLiteral("code_challenge"), base64Url(challenge));
            parameters.insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            for (auto it = settings_.authorizationParameters.cbegin(); it != settings_.authorizationParameters.cend();
                 ++it)
                parameters.insert(it.key(), it.value());
            break;
        }
        case OAuthFlow::Stage::RequestingAccessToken:
            parameters.insert(QStringLiteral("code_verifier"), verifier_);
            break;
        case OAuthFlow::Stage::RefreshingAccessToken:
            // Public clients name themselves on refresh; the library leaves it out.
            if (!parameters.contains(QStringLiteral("client_id")))
                parameters.insert(QStringLiteral("client_id"), settings_.clientId);
            break;
        case OAuthFlow::Stage::Other:
            break;
        }
    };
    hooks.openBrowser = [](const QUrl& url) { UrlOpener::shared().open(url); };
    hooks.readTokens = [this](QNetworkReply& reply) { return readTokens(reply); };
    hooks.granted = [this] { granted(); };
    hooks.redirect = [this](const QUrl& redirect) { return handOn(redirect); };
    // flow_ is destroyed with the members, before QObject deletes its child network_, so the
    // flow's reference to the network stays valid throughout.
    flow_ = std::make_unique<OAuthFlow>(*network_, std::move(hooks));
    flow_->setEndpoints(settings_.clientId, settings_.authorizationUrl, settings_.tokenUrl);
    // Stored tokens are loaded last because loadTokens writes them into the flow.
    loadTokens();
}

OAuthSession::~OAuthSession() = default;

void OAuthSession::setRedirectRouter(std::function<bool(const QUrl&)> router)
{
    redirectRouter() = std::move(router);
}

void OAuthSession::authorize(OutcomeHandler unclaimed)
{
    // Any earlier listener is closed so that listen binds again. When no port is free, `unclaimed`
    // receives server_error at once and no new sign-in starts.
    flow_->close();
    if (!flow_->listen()) {
        unclaimed({ false, QStringLiteral("server_error"), QStringLiteral("No local port is free for the sign-in.") });
        return;
    }
    // Each sign-in gets a fresh verifier (64 characters) and state (32 characters). done_ is
    // cleared so that a completion from an earlier sign-in is not called for this one.
    verifier_ = randomText(48);
    pendingState_ = randomText(24);
    unclaimed_ = std::move(unclaimed);
    done_ = nullptr;
    flow_->grant(*pendingState_);
}

// The listener's redirects reach the flow only through the app's redirect router.
QString OAuthSession::handOn(const QUrl& redirect)
{
    const auto& router = redirectRouter();
    // A redirect that no client claims while this session waits ends its sign-in as invalid_state
    // through unclaimed_. A redirect that is claimed is left to completeAuthorization.
    const bool claimed = router && router(redirect);
    const QString page = claimed && redirectValue(redirect, "code") ? answeredPage : failedPage;
    if (!claimed && pendingState_)
        finishSignIn({ false, QStringLiteral("invalid_state"),
            QStringLiteral("The sign-in page answered for another sign-in.") });
    return page;
}

bool OAuthSession::isWaitingFor(const QUrl& redirect) const
{
    // False when no sign-in is waiting or when the redirect has no state; the state is compared
    // after decoding.
    return pendingState_ && redirectValue(redirect, "state") == *pendingState_;
}

void OAuthSession::completeAuthorization(const QUrl& redirect, OutcomeHandler done)
{
    // State and unclaimed_ are dropped first, so a second redirect with the same state is no
    // longer taken. done_ is set before any finishSignIn so that the outcome reaches this caller.
    pendingState_.reset();
    unclaimed_ = nullptr;
    flow_->close();
    done_ = std::move(done);
    // An error redirect, such as error=access_denied, ends the sign-in with that code and its
    // description, if any, and makes no token request.
    if (const std::optional<QString> error = redirectValue(redirect, "error")) {
        finishSignIn({ false, *error, redirectValue(redirect, "error_description") });
        return;
    }
    // A missing code and an empty one are treated alike. Otherwise the exchange's answer comes
    // back through readTokens and then granted or tokenRequestFailed.
    const QString code = redirectValue(redirect, "code").value_or(QString());
    if (code.isEmpty()) {
        finishSignIn({ false, QStringLiteral("invalid_request"), QStringLiteral("The sign-in page sent no code.") });
        return;
    }
    flow_->requestAccessToken(code);
}

void OAuthSession::abandonAuthorization()
{
    pendingState_.reset();
    unclaimed_ = nullptr;
    // Clearing done_ means a code exchange already under way ends silently; granted still saves
    // its tokens.
    done_ = nullptr;
    flow_->close();
}

void OAuthSession::finishSignIn(const OAuthOutcome& outcome)
{
    pendingState_.reset();
    flow_->close();
    // done_ takes precedence over unclaimed_: once completeAuthorization has run, the outcome goes
    // to its caller. Both handlers are emptied before the call, so a handler that starts a new
    // sign-in keeps its new unclaimed_.
    OutcomeHandler handler = done_ ? std::exchange(done_, nullptr) : std::exchange(unclaimed_, nullptr);
    unclaimed_ = nullptr;
    if (handler)
        handler(outcome);
}

void OAuthSession::setScope(const QString& scope)
{
    flow_->setScope(scope);
}

bool OAuthSession::isSignedIn() const
{
    // A refresh token alone counts as signed in, because withFreshToken can get an access token
    // from it.
    return !flow_->token().isEmpty() || !refreshToken_.isEmpty();
}

QString OAuthSession::accessToken() const
{
    return flow_->token();
}

QString OAuthSession::grantToken() const
{
    return refreshToken_.isEmpty() ? flow_->token() : refreshToken_;
}

QVariantMap OAuthSession::extraTokens() const
{
    return flow_->extraTokens();
}

void OAuthSession::signOut()
{
    // The flow's copy and the session's copy are both cleared; otherwise granted would put the old
    // refresh token back into the flow. The stored entry is removed only when tokenKey is set.
    flow_->setToken(QString());
    flow_->setRefreshToken(QString());
    refreshToken_.clear();
    expiresAt_.reset();
    grantedScope_.reset();
    if (!settings_.tokenKey.isEmpty())
        TokenStore::shared().remove(settings_.tokenKey);
}

void OAuthSession::granted()
{
    // A refresh answer may leave the refresh token out; the one we hold stays good.
    if (!flow_->refreshToken().isEmpty())
        refreshToken_ = flow_->refreshToken();
    else
        flow_->setRefreshToken(refreshToken_);
    // The library's expiry is measured on the wall clock and re-based on the app's Clock, the
    // clock withFreshToken checks against. For example, an answer that expires in 3600 s gives
    // Clock now + 3600 s. With no expiry, expiresAt_ stays empty, and only forceRefresh or an
    // empty token leads to a refresh.
    expiresAt_.reset();
    if (flow_->expirationAt().isValid())
        expiresAt_ = Clock::shared().now().addSecs(QDateTime::currentDateTimeUtc().secsTo(flow_->expirationAt()));
    saveTokens();
    // Tokens are saved before any caller runs. A code exchange ends its sign-in, and a refresh
    // releases every queued caller with no failure.
    if (done_)
        finishSignIn({ true, {}, {} });
    if (refreshing_) {
        refreshing_ = false;
        for (const auto& next : std::exchange(waitingForToken_, {}))
            next(std::nullopt);
    }
}

void OAuthSession::tokenRequestFailed(const QString& error, const std::optional<QString>& description)
{
    if (refreshing_) {
        refreshing_ = false;
        // A failed refresh sets the flow back to granted so that the next refreshAccessToken can
        // start. Queued callers receive the description, or the error code when there is no
        // description.
        flow_->resumeGranted();
        QString failure = description.value_or(error);
        // RFC 6749 §5.2: the grant is invalid, expired or revoked; no retry can mend it.
        if (error == QLatin1String("invalid_grant")) {
            Console::print(QStringLiteral("[Sign-in] The refresh was refused: ") + failure);
            // The tokens are forgotten before signInEnded is emitted, and queued callers receive
            // signInEndedText instead of the service's text.
            signOut();
            failure = signInEndedText;
            emit signInEnded();
        }
        for (const auto& next : std::exchange(waitingForToken_, {}))
            next(failure);
        return;
    }
    // Outside a refresh, a failure only ends a sign-in whose code exchange is under way; with no
    // done_, it is dropped.
    if (done_)
        finishSignIn({ false, error, description });
}

// The library drops a failed token answer, or one it cannot read, with a warning and waits on.
std::optional<QVariantMap> OAuthSession::readTokens(QNetworkReply& reply)
{
    const std::optional<QJsonObject> answer = jsonObject(reply.readAll());
    // Success needs a reply without a transport error and with a string access_token; any scope in
    // the answer is kept for saving. On failure the error code defaults to server_error. The
    // description is taken from the body if it has one, else from the transport, else a fixed
    // text; for example, a 400 answer of {"error":"invalid_grant"} gets the transport's text.
    if (reply.error() == QNetworkReply::NoError && answer && answer->value(accessTokenKey).isString()) {
        const QJsonValue scope = answer->value(scopeKey);
        if (scope.isString())
            grantedScope_ = scope.toString();
        return answer->toVariantMap();
    }
    const QJsonObject body = answer.value_or(QJsonObject());
    const QString error = body.value(QStringLiteral("error")).toString(QStringLiteral("server_error"));
    const QJsonValue description = body.value(QStringLiteral("error_description"));
    if (description.isString())
        tokenRequestFailed(error, description.toString());
    else if (reply.error() != QNetworkReply::NoError)
        tokenRequestFailed(error, transportFailureText(reply));
    else
        tokenRequestFailed(error, QStringLiteral("The token answer could not be read."));
    return std::nullopt;
}

void OAuthSession::withFreshToken(std::function<void(const std::optional<QString>&)> next, bool forceRefresh)
{
    if (!isSignedIn()) {
        next(QStringLiteral("Not signed in."));
        return;
    }
    // Without a refresh token the current access token is used as it is, even when it is close to
    // expiry, since nothing can renew it. Otherwise a forced refresh, an empty token, or an expiry
    // less than 60 s away (for example 30 s, since 30 < 60) leads to a refresh.
    const bool expiring = expiresAt_ && Clock::shared().now().secsTo(*expiresAt_) < refreshMarginSeconds;
    if (refreshToken_.isEmpty() || (!forceRefresh && !expiring && !flow_->token().isEmpty())) {
        next(std::nullopt);
        return;
    }
    // Callers queue behind a single refresh: only the first caller starts it, and granted or
    // tokenRequestFailed release them all in order.
    waitingForToken_.append(std::move(next));
    if (refreshing_)
        return;
    refreshing_ = true;
    flow_->refreshAccessToken();
}

void OAuthSession::send(MakeReply make, ReplyHandler done)
{
    // The first attempt may retry and does not force a refresh.
    sendAttempt(std::move(make), std::move(done), true);
}

void OAuthSession::sendAttempt(MakeReply make, ReplyHandler done, bool mayRetry)
{
    // mayRetry false marks the retry after a 401, so it forces a refresh. make and done are
    // captured by value because the retry needs them again. The 401 reply is not passed on; the
    // retry's reply goes to done whatever its status.
    withFreshToken(
        [this, make, done, mayRetry](const std::optional<QString>& failure) {
            if (failure) {
                done(nullptr, failure);
                return;
            }
            QNetworkReply* reply = make(*network_, flow_->token());
            connect(reply, &QNetworkReply::finished, this, [this, reply, make, done, mayRetry] {
                // deleteLater keeps the reply alive while done runs, but done must not hold on to
                // it after returning.
                reply->deleteLater();
                if (mayRetry && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401) {
                    sendAttempt(make, done, false);
                    return;
                }
                done(reply, std::nullopt);
            });
        },
        !mayRetry);
}

void OAuthSession::loadTokens()
{
    if (settings_.tokenKey.isEmpty())
        return;
    const std::optional<QString> stored = TokenStore::shared().read(settings_.tokenKey);
    if (!stored)
        return;
    // A malformed stored entry yields an empty object, so the tokens come out empty. expires_at is
    // read as whole UTC epoch seconds, as saveTokens writes it.
    const QJsonObject tokens = QJsonDocument::fromJson(stored->toUtf8()).object();
    flow_->setToken(tokens.value(accessTokenKey).toString());
    refreshToken_ = tokens.value(refreshTokenKey).toString();
    flow_->setRefreshToken(refreshToken_);
    if (tokens.contains(expiresAtKey))
        expiresAt_ = QDateTime::fromSecsSinceEpoch(qint64(tokens.value(expiresAtKey).toDouble()), Qt::UTC);
    if (tokens.value(scopeKey).isString())
        grantedScope_ = tokens.value(scopeKey).toString();
}

void OAuthSession::saveTokens()
{
    if (settings_.tokenKey.isEmpty())
        return;
    QJsonObject tokens { { accessTokenKey, flow_->token() }, { refreshTokenKey, refreshToken_ } };
    if (expiresAt_)
        tokens.insert(expiresAtKey, double(expiresAt_->toSecsSinceEpoch()));
    if (grantedScope_)
        tokens.insert(scopeKey, *grantedScope_);
    TokenStore::shared().write(
        settings_.tokenKey, QString::fromUtf8(QJsonDocument(tokens).toJson(QJsonDocument::Compact)));
}

QNetworkRequest authorizedRequest(const QUrl& url, const QString& accessToken)
{
    QNetworkRequest request(url);
    // The header value is "Bearer " followed by the token's UTF-8 bytes.
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    return request;
}
