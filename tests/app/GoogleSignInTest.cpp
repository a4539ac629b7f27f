/*
 * These tests run the Google sign-in client the way the app does, against a fake server. A sign-in
 * hands its page's address to a recording opener; visiting that page makes the fake redirect to
 * the client's loopback address, and the redirect reaches the client through the app delegate's
 * router, after which the client trades the code for tokens and calls its completion. SetUp
 * installs the clock, token store, client and router before each test, and TearDown removes them
 * in reverse order, before the fixture's members they point to are destroyed. Each test checks the
 * page's query, the granted scopes, what the store keeps, what the console prints, or the fake's
 * recorded calls.
 */
#include "app/AppDelegate.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Clock.h"
#include "support/ConsoleCapture.h"
#include "support/FakeGoogleServer.h"
#include "support/RecordingUrlOpener.h"
#include "support/TempHome.h"

#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {
// Holds the one result a completion delivers, so a test can wait on `arrived` and then read `user`
// and `error`.
struct Answer {
    bool arrived = false;
    std::shared_ptr<GoogleUser> user;
    std::optional<QString> error;

    GoogleSignInClient::Completion completion()
    {
        // The lambda keeps `this`, so the Answer must outlive the call of its completion; every
        // test keeps its Answers for the whole test body.
        return [this](std::shared_ptr<GoogleUser> u, std::optional<QString> e) {
            arrived = true;
            user = std::move(u);
            error = std::move(e);
        };
    }
};

// Reads one query item, fully decoded; a missing item reads as an empty string, which fails any
// comparison with an expected value.
QString valueOf(const QUrl& page, const char* name)
{
    return QUrlQuery(page).queryItemValue(name, QUrl::FullyDecoded);
}

// The Google sign-in as the app runs it: the page's address goes to the opener, the browser's
// redirect reaches the loopback listener and goes through the app delegate's router.
class GoogleSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setShared(&clock);
        TokenStore::setShared(&store);
        GoogleSignInClient::setShared(&client);
        // Routes each redirect through the delegate, passing std::nullopt as its second argument,
        // so the tests cover the delegate's routing and not only the client.
        OAuthSession::setRedirectRouter(
            [this](const QUrl& url) { return delegate.routeRedirectURL(url, std::nullopt); });
    }
    void TearDown() override
    {
        OAuthSession::setRedirectRouter(nullptr);
        GoogleSignInClient::setShared(nullptr);
        TokenStore::setShared(nullptr);
        Clock::setShared(nullptr);
    }

    // Lets the page grant `scope` and answers it with the code.
    void grant(const QUrl& page, const QByteArray& scope)
    {
        // Set before the visit, so the token answer that follows the page reports this scope.
        fake.grantedScope = scope;
        // An ASSERT in a void helper only returns from the helper; callers keep running after a
        // failed visit.
        ASSERT_TRUE(visitSignInPage(page).answered);
    }
    void signIn(Answer& answer, const QByteArray& scope)
    {
        // Exactly one page must open per sign-in; takeFirst empties the opener for the next check
        // of its size.
        client.signIn(&presenter, answer.completion());
        ASSERT_EQ(opener.opened.size(), 1);
        grant(opener.opened.takeFirst(), scope);
        // qWaitFor with no timeout waits up to five seconds for the completion.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.arrived; }));
    }

    // Members are built in this order and destroyed in reverse, so the temporary home exists
    // before the store and client and outlives them.
    TempHome home;
    ManualClock clock;
    FakeGoogleServer fake;
    MemoryTokenStore store;
    RecordingUrlOpener opener;
    GoogleSignInClient client;
    AppDelegate delegate;
    ConsoleCapture console;
    // Only serves as a non-null presenter; a null one opens no page, as the first test shows.
    QObject presenter;
};
} // namespace

TEST_F(GoogleSignIn, SignsInWithPkceAndReadsTheGrantedScopes)
{
    Answer none;
    client.signIn(nullptr, none.completion());
    EXPECT_TRUE(opener.opened.isEmpty());

    Answer answer;
    client.signIn(&presenter, answer.completion());
    ASSERT_EQ(opener.opened.size(), 1);
    const QUrl page = opener.opened.takeFirst();
    EXPECT_EQ(page.adjusted(QUrl::RemoveQuery).toString(), fake.base() + "/auth");
    EXPECT_EQ(valueOf(page, "client_id"), "1048576-tunevale.apps.googleusercontent.com");
    EXPECT_EQ(valueOf(page, "scope"), "openid email profile");
    EXPECT_EQ(valueOf(page, "access_type"), "offline");
    EXPECT_EQ(valueOf(page, "code_challenge_method"), "S256");
    EXPECT_TRUE(valueOf(page, "redirect_uri").startsWith("http://127.0.0.1:"));
    // A redirect for another sign-in is not the client's.
    EXPECT_FALSE(client.handleURL(QUrl(valueOf(page, "redirect_uri") + "?code=code-1&state=foreign")));

    // Grants less than was asked; the user's scopes must come from the grant, not from the
    // request.
    grant(page, "openid https://www.googleapis.com/auth/userinfo.email");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.arrived; }));
    ASSERT_NE(answer.user, nullptr);
    EXPECT_EQ(answer.error, std::nullopt);
    EXPECT_EQ(
        answer.user->grantedScopes(), QStringList({ "openid", "https://www.googleapis.com/auth/userinfo.email" }));
    EXPECT_EQ(fake.refusals(), QStringList());
    EXPECT_EQ(answer.user->authorizer().accessToken(), "token-1");
    const QString kept = store.read("google").value_or("");
    // The refresh token goes to the store under "google"; the access token must not appear in the
    // console lines.
    EXPECT_TRUE(kept.contains("refresh-1")) << kept.toStdString();
    EXPECT_FALSE(console.lines.join('\n').contains("token-1"));
    EXPECT_FALSE(none.arrived);
}

TEST_F(GoogleSignIn, EndsARefusedOrBrokenSignInWithAnError)
{
    // Each case ends a sign-in without a user: either the page answers with an error, or a made-up
    // redirect carries the real state with a code the fake never issued.
    struct Case {
        // What the page sends back instead of a code, or a redirect of another making with the
        // sign-in's state.
        std::optional<QByteArray> pageAnswer;
        QString forged;
        QString error;
    };
    // With only `error`, that code is the message; with `error_description`, the description is
    // used instead, decoded from '+' to spaces. The third case's code gets through the state check
    // but the fake's token endpoint refuses it with "Bad Request".
    const Case cases[] = {
        { "error=access_denied", {}, "access_denied" },
        { "error=access_denied&error_description=The+user+denied+access", {}, "The user denied access" },
        { {}, "code=never-given&state=", "Bad Request" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        Answer answer;
        client.signIn(&presenter, answer.completion());
        const QUrl page = opener.opened.takeFirst();
        fake.setPageAnswer(c.pageAnswer);
        const SignInVisit visit
            = c.forged.isEmpty() ? visitSignInPage(page) : visitRedirect(page, c.forged + valueOf(page, "state"));
        ASSERT_TRUE(visit.answered);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.arrived; }));
        EXPECT_EQ(answer.user, nullptr);
        EXPECT_EQ(answer.error, c.error);
        // A failed sign-in leaves no current user behind.
        EXPECT_EQ(client.currentUser(), nullptr);
    }
}

// Asking for another scope opens a second consent page whose scope is the granted ones plus the
// new one, with include_granted_scopes set; two code exchanges follow.
TEST_F(GoogleSignIn, AddsTheDriveScopeWithASecondConsent)
{
    Answer first;
    signIn(first, "openid email");
    ASSERT_NE(first.user, nullptr);

    Answer added;
    first.user->addScopes({ driveReadonlyScope }, &presenter, added.completion());
    ASSERT_EQ(opener.opened.size(), 1);
    const QUrl page = opener.opened.takeFirst();
    EXPECT_EQ(valueOf(page, "scope"), "openid email " + driveReadonlyScope);
    EXPECT_EQ(valueOf(page, "include_granted_scopes"), "true");
    grant(page, "openid email " + driveReadonlyScope.toUtf8());
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.arrived; }));
    ASSERT_NE(added.user, nullptr);
    EXPECT_TRUE(added.user->grantedScopes()->contains(driveReadonlyScope));
    EXPECT_EQ(fake.calls(), QStringList({ "token:authorization_code", "token:authorization_code" }));
}

TEST_F(GoogleSignIn, RestoresFromTheStoredRefreshToken)
{
    Answer nothing;
    // With an empty store the restore ends with an error and no user, without opening any page.
    client.restorePreviousSignIn(nothing.completion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nothing.arrived; }));
    EXPECT_EQ(nothing.user, nullptr);
    EXPECT_NE(nothing.error, std::nullopt);

    // An earlier launch's tokens, the access token long expired.
    store.write("google",
        R"({"access_token":"old","refresh_token":"refresh-1","scope":"openid )" + driveReadonlyScope
            + R"(","expires_at":)" + QString::number(clock.now().addSecs(-3600).toSecsSinceEpoch()) + "}");
    // The stored access token expired an hour before the manual clock's now, so the restore must
    // refresh: one refresh_token call, and the new access token token-2.
    fake.grantedScope = "openid " + driveReadonlyScope.toUtf8();
    GoogleSignInClient relaunched;
    Answer restored;
    relaunched.restorePreviousSignIn(restored.completion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.arrived; }));
    ASSERT_NE(restored.user, nullptr);
    EXPECT_EQ(restored.user->grantedScopes(), QStringList({ "openid", driveReadonlyScope }));
    EXPECT_EQ(restored.user->authorizer().accessToken(), "token-2");
    EXPECT_EQ(fake.calls(), QStringList({ "token:refresh_token" }));

    // A refresh token that Google no longer honours restores nobody.
    fake.refreshToken = "another";
    // The fake now holds another refresh token, so the stored one is refused and the client
    // deletes the stored grant.
    store.write("google", R"({"refresh_token":"refresh-1"})");
    GoogleSignInClient again;
    Answer refused;
    again.restorePreviousSignIn(refused.completion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.arrived; }));
    EXPECT_EQ(refused.user, nullptr);
    // The refused sign-in is forgotten: the next launch does not try it again.
    EXPECT_EQ(store.read("google"), std::nullopt);
    EXPECT_EQ(again.currentUser(), nullptr);
}

TEST_F(GoogleSignIn, SignOutRevokesTheGrantAndForgetsIt)
{
    // The token holds '/' and '+', which form encoding would change; the recorded revoke call
    // shows it reached the server unchanged.
    fake.refreshToken = "1//refresh+token/x";
    Answer answer;
    signIn(answer, "openid");
    ASSERT_NE(client.currentUser(), nullptr);

    client.signOut();
    EXPECT_EQ(client.currentUser(), nullptr);
    EXPECT_EQ(store.read("google"), std::nullopt);
    // The user and stored grant go at once, while the revoke arrives later: wait for the exchange
    // and the revoke, two calls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.calls().size() == 2; }));
    EXPECT_EQ(fake.calls().last(), "revoke:1//refresh+token/x");

    // A client made after sign-out finds nothing to restore.
    GoogleSignInClient relaunched;
    Answer restored;
    relaunched.restorePreviousSignIn(restored.completion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.arrived; }));
    EXPECT_EQ(restored.user, nullptr);
}
