/*
 * Signs a Google account in and out through one OAuthSession, made on first use, whose tokens are
 * kept under the "google" key. signIn and addScopes both go through authorize, which parks the
 * caller's completion in pending_ and opens the consent page; handleURL completes the exchange for
 * the matching redirect. Whichever callback runs first, the page's failure or the redirect's,
 * takes pending_ and answers it, so each completion runs at most once. GoogleUser objects are
 * rebuilt from the session's granted scope each time they are asked for, and they refer back to
 * this client and its session.
 */
#include "platform/cloud/GoogleSignInClient.h"

#include "platform/cloud/OAuthSession.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/ReplaceableShared.h"
#include "platform/net/FormEncoding.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
// Asked for only by signIn; addScopes builds on whatever was granted instead.
const QStringList basicScopes { QStringLiteral("openid"), QStringLiteral("email"), QStringLiteral("profile") };

// Answers on the main thread, never from inside the call that asked.
void later(std::function<void()> step)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step), Qt::QueuedConnection);
}
} // namespace

// The scopes are copied when the user is made, so a user made before a later grant keeps the older
// list.
GoogleUser::GoogleUser(GoogleSignInClient& client, std::optional<QStringList> grantedScopes)
    : client_(client)
    , grantedScopes_(std::move(grantedScopes))
{ }

OAuthSession& GoogleUser::authorizer() const
{
    // Every user of this client shares the one session, so a sign-out or a new grant reaches all
    // of them at once.
    return client_.session();
}

void GoogleUser::addScopes(const QStringList& scopes, QObject* presenter,
    std::function<void(std::shared_ptr<GoogleUser>, std::optional<QString>)> completion)
{
    client_.addScopes(scopes, presenter, std::move(completion));
}

GoogleSignInClient::GoogleSignInClient() = default;
GoogleSignInClient::~GoogleSignInClient() = default;

GoogleSignInClient& GoogleSignInClient::shared()
{
    return ReplaceableShared<GoogleSignInClient>::get();
}

void GoogleSignInClient::setShared(GoogleSignInClient* client)
{
    ReplaceableShared<GoogleSignInClient>::replace(client);
}

// Made on first use, so that the token store is read only when Google is.
OAuthSession& GoogleSignInClient::session() const
{
    if (!session_) {
        OAuthSettings settings;
        settings.clientId = BuildSettings::googleClientId();
        settings.authorizationUrl = QUrl(BuildSettings::googleAuthorizationURL());
        settings.tokenUrl = QUrl(BuildSettings::googleTokenURL());
        // A refresh token, and every scope granted before kept in the new grant.
        settings.authorizationParameters.insert(QStringLiteral("access_type"), QStringLiteral("offline"));
        settings.authorizationParameters.insert(QStringLiteral("include_granted_scopes"), QStringLiteral("true"));
        // Names the entry of the token store that holds this session's tokens.
        settings.tokenKey = QStringLiteral("google");
        session_ = std::make_unique<OAuthSession>(settings);
    }
    return *session_;
}

std::shared_ptr<GoogleUser> GoogleSignInClient::userFromSession()
{
    // The scope string is split on spaces, so "openid email" gives ["openid", "email"]. A session
    // with no recorded scope gives a user whose grantedScopes is none rather than an empty list.
    const std::optional<QString> scope = session().grantedScope();
    return std::make_shared<GoogleUser>(
        *this, scope ? std::optional<QStringList>(scope->split(u' ', Qt::SkipEmptyParts)) : std::nullopt);
}

void GoogleSignInClient::signIn(QObject* presenter, Completion completion)
{
    // Without a presenter the completion is dropped and never called.
    if (presenter)
        authorize(basicScopes, std::move(completion));
}

void GoogleSignInClient::addScopes(const QStringList& scopes, QObject* presenter, Completion completion)
{
    // Returns here without ever calling the completion, as signIn does.
    if (!presenter)
        return;
    // Adding scopes needs an existing grant; the error is queued so the completion never runs
    // inside this call.
    if (!session().isSignedIn()) {
        later([completion] { completion(nullptr, QStringLiteral("No user is signed in.")); });
        return;
    }
    // The request becomes the union of what was granted and what is asked, in order and without
    // duplicates. Example: "openid email" granted plus [drive.readonly, email] asks for openid
    // email drive.readonly.
    QStringList wanted = session().grantedScope().value_or(QString()).split(u' ', Qt::SkipEmptyParts);
    for (const QString& scope : scopes) {
        if (!wanted.contains(scope))
            wanted << scope;
    }
    authorize(wanted, std::move(completion));
}

void GoogleSignInClient::authorize(const QStringList& scopes, Completion completion)
{
    // A sign-in still waiting is given up: its page can no longer complete.
    if (Completion abandoned = std::exchange(pending_, nullptr))
        abandoned(nullptr, QStringLiteral("The sign-in was started again."));
    // From here the completion lives only in pending_. Both callbacks below take it with exchange,
    // so the first to run answers and any later one finds nothing.
    pending_ = std::move(completion);
    // The scope is set before authorize, so the page asks for exactly this list.
    session().setScope(scopes.join(u' '));
    // Every outcome seen here is reported as a failure, since a granted sign-in is answered from
    // handleURL. this is captured directly, so the client must outlive the sign-in.
    session().authorize([this](const OAuthOutcome& outcome) {
        if (Completion done = std::exchange(pending_, nullptr))
            done(nullptr, outcome.description.value_or(outcome.error));
    });
}

bool GoogleSignInClient::handleURL(const QUrl& url)
{
    // Only the redirect carrying the waiting sign-in's state is taken; any other URL is left for
    // other handlers.
    if (!session().isWaitingFor(url))
        return false;
    session().completeAuthorization(url, [this](const OAuthOutcome& outcome) {
        // A redirect that arrives after the sign-in was restarted or already answered finds no
        // completion and does nothing more.
        Completion done = std::exchange(pending_, nullptr);
        if (!done)
            return;
        // A failure reports the service's description when it has one, and its error code
        // otherwise.
        if (outcome.granted)
            done(userFromSession(), std::nullopt);
        else
            done(nullptr, outcome.description.value_or(outcome.error));
    });
    return true;
}

void GoogleSignInClient::restorePreviousSignIn(Completion completion)
{
    if (!session().isSignedIn()) {
        later([completion] { completion(nullptr, QStringLiteral("No previous sign-in.")); });
        return;
    }
    // The stored grant is tested by getting a fresh token, so a refresh token that is no longer
    // good fails here and not at the first Drive request.
    session().withFreshToken([this, completion](const std::optional<QString>& failure) {
        if (failure)
            completion(nullptr, failure);
        else
            completion(userFromSession(), std::nullopt);
    });
}

std::shared_ptr<GoogleUser> GoogleSignInClient::currentUser()
{
    return session().isSignedIn() ? userFromSession() : nullptr;
}

void GoogleSignInClient::signOut()
{
    OAuthSession& signedIn = session();
    // Taken before signOut clears the session. The local sign-out happens whatever the revocation
    // later brings.
    const QString token = signedIn.grantToken();
    signedIn.signOut();
    // An empty token means nothing was granted, so nothing is sent to Google.
    if (token.isEmpty())
        return;
    QNetworkRequest request { QUrl(BuildSettings::googleRevocationURL()) };
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Nothing reads the answer to the revocation; the reply deletes itself once it has finished.
    QNetworkReply* reply = signedIn.network().post(request, formEncoded({ { QStringLiteral("token"), token } }));
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}
