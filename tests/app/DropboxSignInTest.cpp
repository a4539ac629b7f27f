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
        TokenStore::setShared(&store);
        DropboxClientsManager::setShared(&manager);
        manager.setupWithAppKey("appkey123");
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
        for (auto id : observers)
            center.removeObserver(id);
        OAuthSession::setRedirectRouter(nullptr);
        DropboxClientsManager::setShared(nullptr);
        TokenStore::setShared(nullptr);
    }

    // Starts the sign-in; gives the page's address.
    QUrl startSignIn()
    {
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
    EXPECT_EQ(value("code_challenge").size(), 43);
    EXPECT_FALSE(query.hasQueryItem("include_granted_scopes"));
    EXPECT_TRUE(value("redirect_uri").startsWith("http://127.0.0.1:")) << value("redirect_uri").toStdString();
    ASSERT_GE(value("state").size(), 16);
    EXPECT_FALSE(manager.isAuthorized());

    fake.codeChallenge = value("code_challenge").toUtf8();
    ASSERT_TRUE(answerSignInPage(page, "code=the-code&state=" + value("state")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.isEmpty(); }));

    EXPECT_EQ(posted, QStringList({ "Dropbox_login_success:<none>" }));
    EXPECT_EQ(fake.calls(), QStringList({ "token:authorization_code" }));
    EXPECT_EQ(fake.refusals(), QStringList());
    EXPECT_TRUE(manager.isAuthorized());
    const QString kept = store.read("dropbox").value_or("");
    EXPECT_TRUE(kept.contains("token-1") && kept.contains("refresh-1")) << kept.toStdString();
    EXPECT_FALSE(console.lines.join('\n').contains("the-code"));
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
        QString query; // "{state}" stands for the sign-in's state
        QString posted;
        QString line;
    };
    const Case cases[] = {
        { "error=access_denied&error_description=The+user+chose+not+to+give+your+app+access&state={state}",
            "Dropbox_login_failed:<none>", "[Dropbox] User cancelled OAuth flow." },
        { "error=server_error&error_description=Try%20later&state={state}", "Dropbox_login_failed:Try later",
            "[Dropbox] OAuth error server_error: Try later" },
        { "error=invalid_scope&state={state}", "Dropbox_login_failed:<none>", "[Dropbox] OAuth error invalid_scope: " },
        { "code=stale&state={state}", "Dropbox_login_failed:code doesn't exist or has expired",
            "[Dropbox] OAuth error invalid_grant: code doesn't exist or has expired" },
        { "code=the-code&state=someone-else", "Dropbox_login_failed:The sign-in page answered for another sign-in.",
            "[Dropbox] OAuth error invalid_state: The sign-in page answered for another sign-in." },
        { "code=the-code", "Dropbox_login_failed:The sign-in page answered for another sign-in.",
            "[Dropbox] OAuth error invalid_state: The sign-in page answered for another sign-in." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        opener.opened.clear();
        posted.clear();
        console.lines.clear();
        const QUrl page = startSignIn();
        fake.codeChallenge = QUrlQuery(page).queryItemValue("code_challenge").toUtf8();
        QString query = c.query;
        ASSERT_TRUE(answerSignInPage(page, query.replace("{state}", QUrlQuery(page).queryItemValue("state"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.isEmpty(); }));
        EXPECT_EQ(posted, QStringList({ c.posted }));
        EXPECT_TRUE(console.lines.contains(c.line)) << console.lines.join('\n').toStdString();
        EXPECT_FALSE(manager.isAuthorized());
    }
}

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
