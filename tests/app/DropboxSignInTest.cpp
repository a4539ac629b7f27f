/*
 * Runs the Dropbox sign-in end to end against a fake server. The setup installs a memory token
 * store and the manager as shared, sends loopback redirects through the delegate's router, and
 * records success and failure notifications. The tests check the page's PKCE parameters, the code
 * exchange and the storing of tokens. They also check that codes and tokens stay out of the
 * console, that each refused or forged redirect ends in one failure, and that only a redirect
 * carrying the pending state is claimed.
 */
#include "app/AppDelegate.h"
#include "import/cloud/DropboxAuth.h"
#include "platform/cloud/DropboxClientsManager.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/TokenStore.h"
#include "support/ConsoleCapture.h"
#include "support/FakeDropboxServer.h"
#include "support/RecordingUrlOpener.h"
#include "support/TempHome.h"

#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// The Dropbox sign-in as the app runs it: the page's address goes to the opener, the browser's
// redirect reaches the loopback listener and goes through the app delegate's router.
class DropboxSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is shared before `setupWithAppKey`, which the relaunch check shows reads any
        // saved account from it.
        TokenStore::setShared(&store);
        DropboxClientsManager::setShared(&manager);
        manager.setupWithAppKey("appkey123");
        // The router captures `this`, so TearDown clears it before the fixture is destroyed.
        OAuthSession::setRedirectRouter(
            [this](const QUrl& url) { return delegate.routeRedirectURL(url, std::nullopt); });
        auto record = [this](const Notification& n) {
            posted << n.name + ":" + (n.object.isValid() ? n.object.toString() : "<none>");
        };
        observers = { center.addObserver(dropboxLoginSuccessNotification, record),
            center.addObserver(dropboxLoginFailedNotification, record) };
    }
    void TearDown() override
    {
        // Removing the observers keeps later notifications from reaching this fixture's `posted`
        // after the fixture is gone.
        for (auto id : observers)
            center.removeObserver(id);
        OAuthSession::setRedirectRouter(nullptr);
        DropboxClientsManager::setShared(nullptr);
        TokenStore::setShared(nullptr);
    }

    // Starts the sign-in; gives the page's address.
    QUrl startSignIn()
    {
        // The completion hands the result to `handleDropboxAuthResult`, which posts the
        // notifications. `value(0)` yields an empty URL if nothing was opened.
        manager.authorize(dropboxScopes, [](std::optional<DropboxOAuthResult> r) { handleDropboxAuthResult(r); });
        EXPECT_EQ(opener.opened.size(), 1);
        return opener.opened.value(0);
    }

    TempHome home;
    FakeDropboxServer fake;
    MemoryTokenStore store;
    RecordingUrlOpener opener;
    DropboxClientsManager manager;
    AppDelegate delegate;
    ConsoleCapture console;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QList<NotificationCenter::ObserverId> observers;
    QStringList posted;
};
} // namespace

TEST_F(DropboxSignIn, OpensThePageWithPkceAndExchangesTheCodeWithItsVerifier)
{
    const QUrl page = startSignIn();
    const QUrlQuery query(page);
    const auto value = [&](const char* name) { return query.queryItemValue(name, QUrl::FullyDecoded); };
    EXPECT_EQ(page.adjusted(QUrl::RemoveQuery).toString(), fake.base() + "/oauth2/authorize");
    EXPECT_EQ(value("client_id"), "appkey123");
    EXPECT_EQ(value("response_type"), "code");
    EXPECT_EQ(value("scope"), "files.metadata.read files.content.read");
    EXPECT_EQ(value("token_access_type"), "offline");
    EXPECT_EQ(value("code_challenge_method"), "S256");
    // With S256, the challenge is an unpadded base64url SHA-256 digest: 32 bytes encode to 43
    // characters.
    EXPECT_EQ(value("code_challenge").size(), 43);
    EXPECT_FALSE(query.hasQueryItem("include_granted_scopes"));
    EXPECT_TRUE(value("redirect_uri").startsWith("http://127.0.0.1:")) << value("redirect_uri").toStdString();
    ASSERT_GE(value("state").size(), 16);
    EXPECT_FALSE(manager.isAuthorized());

    const SignInVisit visit = visitSignInPage(page);
    ASSERT_TRUE(visit.answered);
    EXPECT_TRUE(visit.page.contains("Callback received.")) << visit.page.toStdString();
    // The notification is posted later, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.isEmpty(); }));

    EXPECT_EQ(posted, QStringList({ "Dropbox_login_success:<none>" }));
    // A single token call, using the authorization-code grant, and no refusals from the fake
    // server.
    EXPECT_EQ(fake.calls(), QStringList({ "token:authorization_code" }));
    EXPECT_EQ(fake.refusals(), QStringList());
    EXPECT_TRUE(manager.isAuthorized());
    const QString kept = store.read("dropbox").value_or("");
    EXPECT_TRUE(kept.contains("token-1") && kept.contains("refresh-1")) << kept.toStdString();
    // Neither the code from the redirect nor the access token may appear in any console line.
    const QString code = QUrlQuery(visit.redirect).queryItemValue("code");
    ASSERT_FALSE(code.isEmpty());
    EXPECT_FALSE(console.lines.join('\n').contains(code));
    EXPECT_FALSE(console.lines.join('\n').contains("token-1"));

    // A later launch finds the account in the store.
    DropboxClientsManager relaunched;
    relaunched.setupWithAppKey("appkey123");
    EXPECT_TRUE(relaunched.isAuthorized());
    relaunched.unlinkClients();
    EXPECT_FALSE(relaunched.isAuthorized());
    EXPECT_EQ(store.read("dropbox"), std::nullopt);
}

TEST_F(DropboxSignIn, EndsEveryOtherRedirectAsACancelOrAFailure)
{
    struct Case {
        // What the page sends back instead of a code, or, with "{state}" for the sign-in's state, a
        // redirect of another making.
        std::optional<QByteArray> pageAnswer;
        QString forged;
        QString posted;
        QString line;
        // The listener's page: the code went on to be exchanged, or the sign-in ended there.
        const char* page = "Sign-in did not complete.";
    };
    // Cases one to three are error answers: access_denied becomes a cancel, and the other errors
    // become failures. The fourth case carries the real state with an unknown code, so it reaches
    // the exchange, gets invalid_grant back and shows "Callback received.". The last two cases,
    // with a wrong state or none, end before any exchange as invalid_state.
    const Case cases[] = {
        { "error=access_denied&error_description=The+user+chose+not+to+give+your+app+access", {},
            "Dropbox_login_failed:<none>", "[Dropbox] User cancelled OAuth flow." },
        // The query of a redirect is form-encoded: "+" is a space, "%2B" a plus.
        { "error=server_error&error_description=scripted+authorization+error%2B1", {},
            "Dropbox_login_failed:scripted authorization error+1",
            "[Dropbox] OAuth error server_error: scripted authorization error+1" },
        { "error=invalid_scope", {}, "Dropbox_login_failed:<none>", "[Dropbox] OAuth error invalid_scope: " },
        { {}, "code=never-given&state={state}", "Dropbox_login_failed:code doesn't exist or has expired",
            "[Dropbox] OAuth error invalid_grant: code doesn't exist or has expired", "Callback received." },
        { {}, "code=never-given&state=someone-else",
            "Dropbox_login_failed:The sign-in page answered for another sign-in.",
            "[Dropbox] OAuth error invalid_state: The sign-in page answered for another sign-in." },
        { {}, "code=never-given", "Dropbox_login_failed:The sign-in page answered for another sign-in.",
            "[Dropbox] OAuth error invalid_state: The sign-in page answered for another sign-in." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.pageAnswer.value_or("") + c.forged.toUtf8()).toStdString());
        // The fixture lives across all the cases, so what each case records is cleared first.
        opener.opened.clear();
        posted.clear();
        console.lines.clear();
        const QUrl page = startSignIn();
        fake.setPageAnswer(c.pageAnswer);
        const SignInVisit visit = c.forged.isEmpty()
            ? visitSignInPage(page)
            : visitRedirect(page, QString(c.forged).replace("{state}", QUrlQuery(page).queryItemValue("state")));
        ASSERT_TRUE(visit.answered);
        EXPECT_TRUE(visit.page.contains(c.page)) << visit.page.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.isEmpty(); }));
        EXPECT_EQ(posted, QStringList({ c.posted }));
        EXPECT_TRUE(console.lines.contains(c.line)) << console.lines.join('\n').toStdString();
        EXPECT_FALSE(manager.isAuthorized());
    }
}

// A redirect with a foreign state or none is refused by the manager and by the router, and the
// completion never runs. A manager that started no sign-in refuses even the correct state.
TEST_F(DropboxSignIn, ClaimsOnlyARedirectWithTheStateItWaitsFor)
{
    const QUrl page = startSignIn();
    const QString listener = QUrlQuery(page).queryItemValue("redirect_uri", QUrl::FullyDecoded);
    bool completed = false;
    const auto completion = [&](std::optional<DropboxOAuthResult>) { completed = true; };
    EXPECT_FALSE(manager.handleRedirectURL(QUrl(listener + "?code=x&state=foreign"), completion));
    EXPECT_FALSE(manager.handleRedirectURL(QUrl(listener + "?code=x"), completion));
    EXPECT_FALSE(delegate.routeRedirectURL(QUrl(listener + "?code=x&state=foreign"), std::nullopt));
    EXPECT_FALSE(completed);

    DropboxClientsManager idle;
    idle.setupWithAppKey("appkey123");
    EXPECT_FALSE(idle.handleRedirectURL(
        QUrl(listener + "?code=x&state=" + QUrlQuery(page).queryItemValue("state")), completion));
}
