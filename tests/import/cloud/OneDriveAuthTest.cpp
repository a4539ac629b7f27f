/*
 * Tests how OneDriveAuth gets an access token against a fake Microsoft server. It covers the
 * interactive sign-in through a recording URL opener and the loopback redirect, the silent refresh
 * from cached accounts, and sign-out with its error reporting. Each test installs a memory token
 * store, a manual clock and a redirect router, and tears them down in the opposite order. The fake
 * server lives for the whole suite. requestToken turns the completion into a shared Outcome that a
 * test can poll with qWaitFor. Test order matters: the first test needs that no presenter was ever
 * given, and the last stops the server.
 */
#include "import/cloud/OneDriveAuth.h"
#include "import/cloud/SignInRedirects.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Clock.h"
#include "support/ConsoleCapture.h"
#include "support/FakeMicrosoftServer.h"
#include "support/RecordingUrlOpener.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {
// The store key for the account list, kept as a compact JSON array of objects with id, username
// and refresh_token.
const QString accountCacheKey = "microsoft.accounts";

// Filled by the completion; finished() counts a request as done once either field is set.
struct Outcome {
    std::optional<QString> token;
    std::optional<QString> error;
};

// The sign-in as the app runs it: pages go to the opener, the browser's redirect reaches the
// loopback listener and goes through the app's redirect router. The application, its presenter
// and the access tokens are process-wide, as in the app: the tests share one server and each signs
// in accounts of its own.
class OneDriveSignIn : public ::testing::Test {
protected:
    // Made once per suite because the application and its access tokens live for the whole
    // process, so each test uses account ids of its own.
    static void SetUpTestSuite() { fakeServer = new FakeMicrosoftServer; }
    static void TearDownTestSuite() { delete fakeServer; }

    void SetUp() override
    {
        TokenStore::setShared(&store);
        Clock::setShared(&clock);
        // The router captures this, so TearDown has to clear it before the fixture's redirects
        // member is destroyed.
        OAuthSession::setRedirectRouter([this](const QUrl& url) { return redirects.route(url, std::nullopt); });
    }
    void TearDown() override
    {
        // Undone in the opposite order of SetUp, so no shared pointer is left pointing at a member
        // of the fixture once it is gone.
        OAuthSession::setRedirectRouter(nullptr);
        Clock::setShared(nullptr);
        TokenStore::setShared(nullptr);
    }

    // Each inner list must hold at least three strings: id, username and refresh token. A call
    // replaces the whole cache rather than adding to it.
    void cacheAccounts(const QList<QStringList>& accounts)
    {
        QJsonArray array;
        for (const QStringList& a : accounts)
            array.append(QJsonObject { { "id", a[0] }, { "username", a[1] }, { "refresh_token", a[2] } });
        store.write(accountCacheKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
    QJsonArray cachedAccounts()
    {
        // A missing key becomes an empty string, which fromJson fails to parse, so an absent cache
        // reads as an empty array.
        return QJsonDocument::fromJson(store.read(accountCacheKey).value_or("").toUtf8()).array();
    }

    // Returns at once. The completion may run before this returns, for a token already at hand, or
    // later from the event loop, so callers either check finished() directly or wait for it.
    std::shared_ptr<Outcome> requestToken(QObject* requester)
    {
        auto outcome = std::make_shared<Outcome>();
        auto done = std::make_shared<bool>(false);
        OneDriveAuth::accessToken(
            requester, [outcome, done](std::optional<QString> token, std::optional<QString> error) {
                // The flag is shared between copies of the lambda, so a second call of the same
                // completion is reported as a failure.
                EXPECT_FALSE(*done) << "one completion per request";
                *done = true;
                outcome->token = token;
                outcome->error = error;
            });
        return outcome;
    }
    static bool finished(const std::shared_ptr<Outcome>& o) { return o->token || o->error; }

    // Sets which account the fake server signs in before the page is visited. The ASSERT only
    // leaves this helper, not the test.
    void signInThrough(const QUrl& page, const QByteArray& account)
    {
        fake.accountId = account;
        ASSERT_TRUE(visitSignInPage(page).answered);
    }

    // The static pointer is created in SetUpTestSuite; the fake reference below binds to it each
    // time a fixture is constructed.
    static inline FakeMicrosoftServer* fakeServer = nullptr;
    TempHome home;
    FakeMicrosoftServer& fake = *fakeServer;
    MemoryTokenStore store;
    ManualClock clock;
    RecordingUrlOpener opener;
    SignInRedirects redirects;
    ConsoleCapture console;
    QObject presenter;
};
} // namespace

// Runs first: the presenter, once given, is kept for the life of the process.
TEST_F(OneDriveSignIn, WithoutAnyPresenterEverGivenAskingForASignInFailsAndOpensNothing)
{
    const auto outcome = requestToken(nullptr);
    // qWaitFor keeps the event loop running until the request finishes or the default wait ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(outcome); }));
    EXPECT_EQ(outcome->error, "Could not present the OneDrive sign-in screen.");
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(OneDriveAuth::isSignedIn());
}

TEST_F(OneDriveSignIn, SignsInThroughTheRedirectRouterAndCachesTheAccountWithoutItsAccessToken)
{
    // A second request gives up the first sign-in: its page can no longer answer, and the second
    // opens one with a state of its own.
    const auto first = requestToken(&presenter);
    // Passing nullptr still opens a page, because the presenter given by the first request is
    // kept.
    const auto second = requestToken(nullptr);
    ASSERT_EQ(opener.opened.size(), 2);
    // The first request is ended at once when the second one starts, without any wait.
    ASSERT_TRUE(finished(first));
    EXPECT_EQ(first->error, "The sign-in was started again.");
    // The first page's listener is gone, so visiting it gets no answer.
    EXPECT_FALSE(visitSignInPage(opener.opened[0]).answered);
    const QUrlQuery page(opener.opened[0]);
    // Decodes fully so that redirect_uri and scope can be compared as plain text.
    const auto value = [&](const char* name) { return page.queryItemValue(name, QUrl::FullyDecoded); };
    EXPECT_EQ(
        opener.opened[0].adjusted(QUrl::RemoveQuery).toString(), fake.base() + "/consumers/oauth2/v2.0/authorize");
    EXPECT_EQ(value("client_id"), "3f6c1d2e-8a4b-4c7d-9e0f-5a1b2c3d4e5f");
    EXPECT_EQ(value("prompt"), "select_account");
    EXPECT_EQ(value("scope"), "Files.Read.all user.read files.readwrite.all openid profile offline_access");
    EXPECT_EQ(value("code_challenge_method"), "S256");
    EXPECT_TRUE(value("redirect_uri").startsWith("http://127.0.0.1:"));
    EXPECT_NE(value("state"), QUrlQuery(opener.opened[1]).queryItemValue("state"));

    signInThrough(opener.opened[1], "first");
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(second); }));
    EXPECT_EQ(second->token, "token-1");

    EXPECT_TRUE(OneDriveAuth::isSignedIn());
    const QJsonArray cached = cachedAccounts();
    ASSERT_EQ(cached.size(), 1);
    EXPECT_EQ(cached[0].toObject().value("id"), "first");
    EXPECT_EQ(cached[0].toObject().value("username"), "ada@example.com");
    EXPECT_EQ(cached[0].toObject().value("refresh_token"), "refresh-1");
    // Neither the stored cache nor the console may hold the access token itself.
    EXPECT_FALSE(store.read(accountCacheKey)->contains("token-1"));
    EXPECT_FALSE(console.lines.join('\n').contains("token-1"));

    // The account signed in last is the current one; its token is at hand without a request.
    const auto again = requestToken(nullptr);
    // Done without waiting: the token is served from memory, and the only call the server recorded
    // is the authorization-code exchange.
    ASSERT_TRUE(finished(again));
    EXPECT_EQ(again->token, "token-1");
    EXPECT_EQ(fake.calls(), QStringList({ "token:authorization_code" }));
}

TEST_F(OneDriveSignIn, ARedirectThatIsNotOursIsNotTakenAndAnErrorEndsTheSignIn)
{
    const auto outcome = requestToken(&presenter);
    ASSERT_EQ(opener.opened.size(), 1);
    const QString listener = QUrlQuery(opener.opened[0]).queryItemValue("redirect_uri", QUrl::FullyDecoded);
    // A redirect whose state belongs to no pending sign-in is refused and leaves the request open.
    EXPECT_FALSE(MsalPublicClientApplication::handleResponse(QUrl(listener + "?code=x&state=foreign")));
    EXPECT_FALSE(finished(outcome));

    fake.setPageAnswer("error=access_denied&error_description=The+user+has+cancelled");
    const SignInVisit visit = visitSignInPage(opener.opened[0]);
    // Reset straight after the visit, so that later page visits on the shared server get the
    // normal answer.
    fake.setPageAnswer(std::nullopt);
    ASSERT_TRUE(visit.answered);
    EXPECT_TRUE(visit.page.contains("Sign-in did not complete.")) << visit.page.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(outcome); }));
    // The plus signs in error_description are decoded to spaces, and the result becomes the
    // request's error text.
    EXPECT_EQ(outcome->error, "The user has cancelled");
    EXPECT_FALSE(OneDriveAuth::isSignedIn());
}

TEST_F(OneDriveSignIn, ASignInNeverAnsweredEndsWithItsApplication)
{
    // Builds an application of its own instead of going through OneDriveAuth, so that the test
    // controls its lifetime.
    const MsalOutcome<MsalAuthority> authority = MsalAuthority::fromUrl(QUrl(fake.base() + "/consumers"));
    auto application = std::get<std::shared_ptr<MsalPublicClientApplication>>(MsalPublicClientApplication::create(
        { "3f6c1d2e-8a4b-4c7d-9e0f-5a1b2c3d4e5f", std::get<MsalAuthority>(authority) }));
    // Held by the sign-in's completion alone.
    auto heldByTheSignIn = std::make_shared<int>();
    // The int is captured only by the completion, so this weak pointer shows whether the pending
    // sign-in still holds that completion.
    const std::weak_ptr<int> signIn = heldByTheSignIn;
    application->acquireToken(OneDriveAuth::scopes, { &presenter }, "select_account",
        [heldByTheSignIn](std::optional<MsalResult>, std::optional<MsalError>) { ADD_FAILURE() << "answered"; });
    heldByTheSignIn.reset();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_FALSE(signIn.expired());

    application.reset();
    // Dropping the application frees the completion without calling it, since ADD_FAILURE would
    // fire if it were called.
    EXPECT_TRUE(signIn.expired());
    // Its listener went with it.
    EXPECT_FALSE(visitSignInPage(opener.opened[0]).answered);
}

TEST_F(OneDriveSignIn, TheSilentRequestRefreshesOrAsksForASignInOnlyWhenTheServiceSaysSo)
{
    struct Case {
        const char* name;
        QByteArray account;
        QString refreshToken;
        int status; // of the refresh answer; 0 stops the server
        QByteArray body;
        std::optional<QString> token;
        std::optional<QString> error;
        bool pageOpened;
    };
    // Cases with pageOpened fall back to an interactive sign-in with prompt=select_account and
    // stay unfinished. The others finish without opening any page.
    const Case cases[] = {
        { "refresh", "r1", "refresh-r1", 200,
            R"({"access_token":"token-r1","refresh_token":"rotated","expires_in":3600})", "token-r1", std::nullopt,
            false },
        { "invalid_grant", "r2", "refresh-r2", 400,
            R"({"error":"invalid_grant","error_description":"AADSTS70000: expired"})", std::nullopt, std::nullopt,
            true },
        { "interaction_required", "r3", "refresh-r3", 400, R"({"error":"interaction_required"})", std::nullopt,
            std::nullopt, true },
        { "no refresh token", "r4", "", 200, "{}", std::nullopt, std::nullopt, true },
        { "server failure", "r5", "refresh-r5", 500,
            R"({"error":"temporarily_unavailable","error_description":"Busy"})", std::nullopt, "Busy", false },
        { "no token in the answer", "r6", "refresh-r6", 200, R"({"token_type":"Bearer"})", std::nullopt,
            "OneDrive sign-in did not return an account. Please try again.", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener.opened.clear();
        // Each case uses its own account id, so an access token left in memory by an earlier case
        // is never served.
        cacheAccounts({ { c.account, "ada@example.com", c.refreshToken } });
        fake.setRefresh([c](const HttpRequest& request) {
            const QUrlQuery form(QString::fromUtf8(request.body));
            // Checks that the refresh grant sends the refresh token from the cache.
            EXPECT_EQ(form.queryItemValue("refresh_token"), c.refreshToken);
            return jsonResponse(c.status, c.body);
        });
        const auto outcome = requestToken(&presenter);
        if (c.pageOpened) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened.isEmpty(); }));
            EXPECT_EQ(QUrlQuery(opener.opened[0]).queryItemValue("prompt"), "select_account");
            EXPECT_FALSE(finished(outcome));
            // The sign-in is left pending; the next request starts over and ends it.
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished(outcome); }));
        EXPECT_EQ(outcome->token, c.token);
        EXPECT_EQ(outcome->error, c.error);
        EXPECT_TRUE(opener.opened.isEmpty());
    }
    // The last case got an answer with no token, and the cache still holds refresh-r6 as it was
    // written before the request.
    EXPECT_EQ(cachedAccounts()[0].toObject().value("refresh_token"), "refresh-r6");

    // A token keeps serving until a minute before it expires.
    cacheAccounts({ { "r1", "ada@example.com", "rotated" } });
    fake.setRefresh([](const HttpRequest&) { return jsonResponse(200, R"({"access_token":"token-later"})"); });
    // At 3539 s there are 61 s left, more than the one-minute margin, so token-r1 is served
    // without a request.
    clock.advance(std::chrono::seconds(3600 - 61));
    const auto cached = requestToken(nullptr);
    ASSERT_TRUE(finished(cached));
    EXPECT_EQ(cached->token, "token-r1");
    // At 3541 s only 59 s are left, inside the margin, so a refresh brings token-later.
    clock.advance(std::chrono::seconds(2));
    const auto renewed = requestToken(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(renewed); }));
    EXPECT_EQ(renewed->token, "token-later");
}

TEST_F(OneDriveSignIn, SignOutRemovesTheFirstAccountOnlyAndFailuresAreReportedAsTheyAre)
{
    // Two accounts: each signOut removes only the first one in the cache.
    cacheAccounts({ { "a", "a@example.com", "ra" }, { "b", "b@example.com", "rb" } });
    EXPECT_TRUE(OneDriveAuth::isSignedIn());
    OneDriveAuth::signOut();
    EXPECT_TRUE(OneDriveAuth::isSignedIn());
    ASSERT_EQ(cachedAccounts().size(), 1);
    EXPECT_EQ(cachedAccounts()[0].toObject().value("id"), "b");
    OneDriveAuth::signOut();
    EXPECT_FALSE(OneDriveAuth::isSignedIn());
    // Signing out with an empty cache logs nothing.
    OneDriveAuth::signOut();
    EXPECT_TRUE(console.lines.isEmpty()) << console.lines.join('\n').toStdString();

    // A cache that cannot be parsed: isSignedIn logs one error line and signOut logs another, with
    // its own prefix.
    store.write(accountCacheKey, "not json");
    EXPECT_FALSE(OneDriveAuth::isSignedIn());
    OneDriveAuth::signOut();
    EXPECT_EQ(console.lines,
        QStringList(
            { "Error: The account cache cannot be read.", "Error signing out: The account cache cannot be read." }));

    console.lines.clear();
    cacheAccounts({ { "a", "a@example.com", "ra" } });
    // The environment variable overrides the client id. It is unset right away so that later calls
    // use the default again.
    qputenv("TUNEVALE_ONEDRIVE_CLIENT_ID", "not-a-guid");
    EXPECT_FALSE(OneDriveAuth::isSignedIn());
    OneDriveAuth::signOut();
    qunsetenv("TUNEVALE_ONEDRIVE_CLIENT_ID");
    EXPECT_EQ(console.lines,
        QStringList({ "Error: The client identifier is not a GUID.",
            "Error signing out: The client identifier is not a GUID." }));

    // An authority that cannot be built reads as signed out, silently.
    console.lines.clear();
    // A bad authority address gives false without logging. Pointing the variable at the fake
    // server's consumers authority makes the cached account count again.
    qputenv("TUNEVALE_MICROSOFT_AUTHORITY_URL", "not an address");
    EXPECT_FALSE(OneDriveAuth::isSignedIn());
    EXPECT_TRUE(console.lines.isEmpty());
    qputenv("TUNEVALE_MICROSOFT_AUTHORITY_URL", (fake.base() + "/consumers").toUtf8());
    EXPECT_TRUE(OneDriveAuth::isSignedIn());
}

// Runs last: it stops the server.
TEST_F(OneDriveSignIn, ATransportErrorOfTheSilentRequestIsGivenWithoutASignIn)
{
    cacheAccounts({ { "t1", "ada@example.com", "refresh-t1" } });
    // With the server stopped, the silent refresh fails in transport. Its non-empty error is given
    // at once, and no page opens.
    fake.stop();
    const auto outcome = requestToken(&presenter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(outcome); }));
    EXPECT_FALSE(outcome->token);
    EXPECT_FALSE(outcome->error.value_or("").isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
}
