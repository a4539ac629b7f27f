/*
 * Runs the Dropbox, Google Drive and OneDrive folder screens against fake servers and checks what
 * the screen and the cloud hub show when a listing or a download fails. The CloudFailures fixture
 * swaps the shared clock, scheduler, token store, reachability and redirect router for test
 * doubles in SetUp, and TearDown undoes them in reverse. signIn stores tokens as an earlier launch
 * would and then makes the hub. listWith points one service's listing at a fault, builds that
 * service's folder model, waits for it to end and reads the result back into a Shown. The table
 * test calls TearDown and SetUp between cases, so each case starts from a fresh fixture.
 */
#include "import/CloudHubViewModel.h"
#include "import/cloud/DropboxFolderViewModel.h"
#include "import/cloud/GoogleDriveFolderViewModel.h"
#include "import/cloud/GoogleDriveSession.h"
#include "import/cloud/OneDriveFolderViewModel.h"
#include "import/cloud/SignInRedirects.h"
#include "platform/cloud/DropboxClientsManager.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Clock.h"
#include "platform/net/Reachability.h"
#include "store/TransferFolder.h"
#include "support/AdStageTest.h"
#include "support/FakeDropboxServer.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeMicrosoftServer.h"
#include "support/HeldAnswers.h"
#include "support/ListeningSockets.h"
#include "support/RecordingUrlOpener.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {
enum class Service { Dropbox, GoogleDrive, OneDrive };
// RefusedRefreshToken and Unreachable leave the listing's answer alone and act on the stored
// tokens or the API address instead; see answerFor and listWith.
enum class Fault { RefusedRefreshToken, TooManyRequests, ServerError, NotJson, Stall, Unreachable };

// Gives the service's name, used only to label traces. The final return is reached only for a
// value outside the enum.
const char* nameOf(Service service)
{
    switch (service) {
    case Service::Dropbox:
        return "Dropbox";
    case Service::GoogleDrive:
        return "Google Drive";
    case Service::OneDrive:
        return "OneDrive";
    }
    return "";
}

// What a folder screen shows once its listing has ended (or, for a sign-in, while it waits), and
// the hub's button for the service when the user goes back to it.
struct Shown {
    // nullopt when the screen shows no error, as in OneDrive's refused case, where the screen
    // waits for a sign-in instead.
    std::optional<QString> error;
    // The title of the error button. listWith sets "Retry" for OneDrive without asking its model.
    QString button;
    bool loading = false;
    bool signInPageOpened = false;
    // "Login" or "Logout", as hubButton() maps the hub's signed-in state.
    QString hubButton;

    // Defaulted, so one EXPECT_EQ compares every field of a case.
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "error=" << shown.error.value_or("<none>").toStdString() << " button=" << shown.button.toStdString()
         << " loading=" << shown.loading << " page=" << shown.signInPageOpened
         << " hub=" << shown.hubButton.toStdString();
}

// A root listing that holds a single 4-byte file, a.mp3. The good Dropbox route and the download
// test both use it.
QByteArray dropboxListing()
{
    return R"({"entries":[{".tag":"file","name":"a.mp3","path_lower":"/a.mp3","size":4}],"cursor":"c","has_more":false})";
}

// The three services on 127.0.0.1, for the whole run: the OneDrive client application is made
// once per process with the first authority it is given.
class CloudFailures : public AdStageTest {
protected:
    // The fakes are made once for the whole suite. The per-test state on them (tokens, granted
    // scope) is reset in SetUp instead.
    static void SetUpTestSuite()
    {
        dropboxServer = new FakeDropboxServer;
        googleServer = new FakeGoogleServer;
        microsoftServer = new FakeMicrosoftServer;
    }
    // Deleted in the reverse order of their making.
    static void TearDownTestSuite()
    {
        delete microsoftServer;
        delete googleServer;
        delete dropboxServer;
    }

    // Every shared object set here is cleared or restored in TearDown.
    void SetUp() override
    {
        AdStageTest::SetUp();
        Clock::setShared(&clock);
        Scheduler::setShared(&timedScheduler);
        TokenStore::setShared(&store);
        Reachability::setShared(&reachability);
        OAuthSession::setRedirectRouter([this](const QUrl& url) { return redirects.route(url, std::nullopt); });
        // Each fake goes back to token-1 and refresh-1 with no granted scope, because listWith and
        // the tests below change these.
        for (FakeOAuthServer* fake : { static_cast<FakeOAuthServer*>(dropboxServer),
                 static_cast<FakeOAuthServer*>(googleServer), static_cast<FakeOAuthServer*>(microsoftServer) }) {
            fake->currentToken = "token-1";
            fake->refreshToken = "refresh-1";
            fake->grantedScope = {};
        }
    }
    // Undoes SetUp in reverse. The hub goes first. Each shared client pointer is cleared before
    // its unique_ptr is reset, so no shared slot is left pointing at a destroyed object. The
    // scheduler goes back to `scheduler` rather than to null.
    void TearDown() override
    {
        hub.reset();
        GoogleDriveSession::shared().setGoogleAPIs(nullptr);
        GoogleSignInClient::setShared(nullptr);
        google.reset();
        DropboxClientsManager::setShared(nullptr);
        dropbox.reset();
        OAuthSession::setRedirectRouter(nullptr);
        Reachability::setShared(nullptr);
        TokenStore::setShared(nullptr);
        Scheduler::setShared(&scheduler);
        Clock::setShared(nullptr);
        AdStageTest::TearDown();
    }

    // Signed in to the service as an earlier launch left it, with `accessToken` stored; the hub
    // made and shown, so that it reads the sign-in.
    void signIn(Service service, const QByteArray& accessToken)
    {
        // The stored token expires four hours, or 14400 seconds, after the manual clock's now, so
        // it is still in date for the whole test.
        const QString tokens = QStringLiteral(R"({"access_token":"%1","refresh_token":"refresh-1","expires_at":%2})")
                                   .arg(QString::fromUtf8(accessToken))
                                   .arg(clock.now().addSecs(4 * 3600).toSecsSinceEpoch());
        switch (service) {
        case Service::Dropbox:
            store.write("dropbox", tokens);
            dropbox = std::make_unique<DropboxClientsManager>();
            dropbox->setupWithAppKey("appkey123");
            DropboxClientsManager::setShared(dropbox.get());
            break;
        case Service::GoogleDrive:
            store.write("google", tokens);
            google = std::make_unique<GoogleSignInClient>();
            GoogleSignInClient::setShared(google.get());
            break;
        // Only an account carrying its refresh token is written here; the accessToken argument is
        // not stored for OneDrive.
        case Service::OneDrive:
            // An account of its own each time: access tokens are kept for the life of the process.
            store.write("microsoft.accounts",
                QStringLiteral(R"([{"id":"account-%1","username":"ada@example.com","refresh_token":"refresh-1"}])")
                    .arg(++oneDriveAccounts));
            break;
        }
        // Whatever clients the case did not make are still made and shared, so after signIn both
        // the Dropbox and the Google client exist. A Dropbox client made here gets no
        // setupWithAppKey.
        if (!dropbox) {
            dropbox = std::make_unique<DropboxClientsManager>();
            DropboxClientsManager::setShared(dropbox.get());
        }
        if (!google) {
            google = std::make_unique<GoogleSignInClient>();
            GoogleSignInClient::setShared(google.get());
        }
        // Made last, after the tokens and clients, and appear()ed so it reads them. Both ad
        // callbacks do nothing.
        hub = std::make_unique<CloudHubViewModel>(
            FullScreenAdPlayback { [](const FullScreenAd*) {}, [](const FullScreenAd*) {} });
        hub->appear();
    }

    QString hubButton(Service service) const
    {
        switch (service) {
        case Service::Dropbox:
            return hub->isDropboxLoggedIn() ? "Logout" : "Login";
        case Service::GoogleDrive:
            return hub->isGoogleDriveLoggedIn() ? "Logout" : "Login";
        case Service::OneDrive:
            return hub->isOneDriveLoggedIn() ? "Logout" : "Login";
        }
        return {};
    }

    // The service's listing of its root when nothing goes wrong.
    static FakeOAuthServer::Route listedRoute(Service service)
    {
        // Dropbox and Drive answer whatever bearer the request carries. Only the OneDrive route
        // checks for the current token and answers 401 to any other. OneDrive's listing is empty.
        return [service](const HttpRequest& request) {
            switch (service) {
            case Service::Dropbox:
                return jsonResponse(200, dropboxListing());
            case Service::GoogleDrive:
                return jsonResponse(200, R"({"files":[{"id":"1","name":"a.mp3","mimeType":"audio/mpeg","size":"4"}]})");
            case Service::OneDrive:
                if (!microsoftServer->bearsCurrentToken(request))
                    return jsonResponse(401, R"({"error":{"code":"InvalidAuthenticationToken"}})");
                return jsonResponse(200, R"({"value":[]})");
            }
            return HttpResponse::empty(500);
        };
    }

    // The listing's answer for the fault, on the service's fake.
    static FakeOAuthServer::Route answerFor(Service service, Fault fault, HeldAnswers& held)
    {
        // RefusedRefreshToken and Unreachable break out of the switch to the good listing, because
        // their fault is set up elsewhere.
        switch (fault) {
        case Fault::TooManyRequests:
            return [service](const HttpRequest&) {
                // Dropbox gets its own 429 shape from dropboxTooManyRequests. Drive and OneDrive
                // get a JSON 429 whose Retry-After is 30.
                if (service == Service::Dropbox)
                    return dropboxTooManyRequests(30);
                HttpResponse response = jsonResponse(429, R"({"error":{"code":429,"message":"Rate Limit Exceeded"}})");
                response.headers.append(HttpHeader { "Retry-After", "30" });
                return response;
            };
        case Fault::ServerError:
            return [](const HttpRequest&) { return jsonResponse(500, R"({"error":"internal"})"); };
        case Fault::NotJson:
            return [](const HttpRequest&) { return HttpResponse::html("<html><body>Gateway</body></html>"); };
        case Fault::Stall:
            // Wraps the good listing in `held`; listWith later hands that same `held` to
            // endsAtTheTimeLimit.
            return held.route(listedRoute(service));
        case Fault::RefusedRefreshToken:
        case Fault::Unreachable:
            break;
        }
        return listedRoute(service);
    }

    // Lists the service's root against the fault; what the screen shows, and the hub once the
    // user is back on it.
    Shown listWith(Service service, Fault fault)
    {
        // A stored token the service no longer takes, and a refresh token it has revoked.
        const bool refused = fault == Fault::RefusedRefreshToken;
        // token-0 is not the fakes' current token-1, so in the refused case the stored access
        // token no longer matches.
        signIn(service, refused ? "token-0" : "token-1");
        // Every fake gets the new refresh token, not only this service's fake, so refresh-1
        // matches on none of them when refused.
        for (FakeOAuthServer* fake : { static_cast<FakeOAuthServer*>(dropboxServer),
                 static_cast<FakeOAuthServer*>(googleServer), static_cast<FakeOAuthServer*>(microsoftServer) })
            fake->refreshToken = refused ? "refresh-other" : "refresh-1";
        // OneDrive keeps its refresh token in the accounts entry, so that entry is rewritten to
        // use refresh-revoked, which no fake holds.
        if (service == Service::OneDrive && refused)
            store.write("microsoft.accounts",
                store.read("microsoft.accounts")->replace("refresh-1", "refresh-revoked").toUtf8());

        // Must live until the wait below ends, since the Stall route was made from it.
        HeldAnswers held;
        const FakeOAuthServer::Route route = answerFor(service, fault, held);
        // Names the environment variable that holds the service's API address, which Unreachable
        // changes.
        const char* api = nullptr;
        switch (service) {
        case Service::Dropbox:
            dropboxServer->listFolder = route;
            api = "TUNEVALE_DROPBOX_API_URL";
            break;
        case Service::GoogleDrive:
            googleServer->listFiles = route;
            api = "TUNEVALE_GOOGLE_DRIVE_URL";
            break;
        case Service::OneDrive:
            microsoftServer->setRoute("/v1.0/me/drive/root/children", route);
            api = "TUNEVALE_GRAPH_URL";
            break;
        }
        // Saved so the address can be put back after the wait, ready for the next case.
        const QByteArray apiAddress = qgetenv(api);
        // Starts a server on a free port, notes the port and stops the server, so the address
        // points at a port where nothing listens. Dropbox's address also ends in /2.
        if (fault == Fault::Unreachable) {
            HttpServer closed;
            closed.start(QHostAddress::LocalHost, 0);
            const quint16 port = closed.port();
            closed.stop();
            qputenv(api, "http://127.0.0.1:" + QByteArray::number(port) + (service == Service::Dropbox ? "/2" : ""));
        }

        // Held through the base class, so one wait and one read-back serve all three services.
        std::unique_ptr<CloudFolderModel> model;
        QString button;
        // Ends when loading stops or when a sign-in page has been opened. OneDrive's refused case
        // is expected to stay loading while its page is open.
        const auto ended = [&] { return !model->isLoading() || !opener.opened.isEmpty(); };
        switch (service) {
        case Service::Dropbox: {
            auto dropboxModel = std::make_unique<DropboxFolderViewModel>("");
            dropboxModel->load();
            model = std::move(dropboxModel);
            break;
        }
        case Service::GoogleDrive: {
            auto driveModel = std::make_unique<GoogleDriveFolderViewModel>("root");
            driveModel->load();
            model = std::move(driveModel);
            break;
        }
        case Service::OneDrive: {
            auto oneDriveModel = std::make_unique<OneDriveFolderViewModel>("root");
            oneDriveModel->load(&rootScreen);
            model = std::move(oneDriveModel);
            break;
        }
        }
        // The stall case waits with endsAtTheTimeLimit on the manual scheduler; every other case
        // waits in real time with qWaitFor.
        if (fault == Fault::Stall)
            EXPECT_TRUE(endsAtTheTimeLimit(held, timedScheduler, ended));
        else
            EXPECT_TRUE(QTest::qWaitFor(ended));
        // Restored whatever the fault was, so no changed address carries into the next case.
        qputenv(api, apiAddress);

        Shown shown;
        shown.error = model->errorMessage();
        shown.loading = model->isLoading();
        shown.signInPageOpened = !opener.opened.isEmpty();
        // Only the Dropbox and Drive models are asked for errorButtonTitle; qobject_cast picks
        // whichever of the two this model is.
        if (auto* dropboxModel = qobject_cast<DropboxFolderViewModel*>(model.get()))
            shown.button = dropboxModel->errorButtonTitle();
        else if (auto* driveModel = qobject_cast<GoogleDriveFolderViewModel*>(model.get()))
            shown.button = driveModel->errorButtonTitle();
        else
            shown.button = "Retry";
        // Back to the hub: the screen goes and the hub comes into view again.
        model.reset();
        hub->appear();
        shown.hubButton = hubButton(service);
        return shown;
    }

    // Static, so all tests in the suite share them; SetUpTestSuite makes them and
    // TearDownTestSuite deletes them.
    static inline FakeDropboxServer* dropboxServer = nullptr;
    static inline FakeGoogleServer* googleServer = nullptr;
    static inline FakeMicrosoftServer* microsoftServer = nullptr;
    TempHome home;
    ManualClock clock;
    // Runs on the manual clock, so time moves only when the test moves it.
    ManualScheduler timedScheduler { &clock };
    MemoryTokenStore store;
    FixedReachability reachability { true };
    // Records each URL the code opens. Tests read and clear `opened`, and pass its entries to
    // visitSignInPage.
    RecordingUrlOpener opener;
    SignInRedirects redirects;
    std::unique_ptr<DropboxClientsManager> dropbox;
    std::unique_ptr<GoogleSignInClient> google;
    std::unique_ptr<CloudHubViewModel> hub;
    // Bumped on each OneDrive signIn, giving account-1, account-2 and so on.
    int oneDriveAccounts = 0;
};
} // namespace

TEST_F(CloudFailures, EachFailureOfAListingShowsOnTheScreenAndTheHubFollowsTheSignIn)
{
    const QString dropboxRetry = "Retry";
    struct Case {
        Service service;
        Fault fault;
        Shown shown;
    };
    const Case cases[] = {
        // A refused refresh token forgets the sign-in: the screen and the hub show it signed out.
        { Service::Dropbox, Fault::RefusedRefreshToken,
            { "Your Dropbox sign-in has ended. Connect Dropbox to sign in again.", "Connect Dropbox", false, false,
                "Login" } },
        { Service::Dropbox, Fault::TooManyRequests,
            { "Failed to load files: Dropbox has had too many requests. Please try again later.", dropboxRetry, false,
                false, "Logout" } },
        { Service::Dropbox, Fault::ServerError,
            { "Failed to load files: Dropbox could not answer (error 500). Please try again later.", dropboxRetry,
                false, false, "Logout" } },
        { Service::Dropbox, Fault::NotJson,
            { "Failed to load files: Dropbox sent a listing that could not be read.", dropboxRetry, false, false,
                "Logout" } },
        { Service::Dropbox, Fault::Stall,
            { "Failed to load files: The request timed out.", dropboxRetry, false, false, "Logout" } },
        { Service::Dropbox, Fault::Unreachable,
            { "Failed to load files: Dropbox could not be reached. Please check your network connection.", dropboxRetry,
                false, false, "Logout" } },

        { Service::GoogleDrive, Fault::RefusedRefreshToken,
            { "Your Google Drive sign-in has ended. Sign in to see your files.", "Sign In", false, false, "Login" } },
        { Service::GoogleDrive, Fault::TooManyRequests,
            { "Google Drive has had too many requests. Please try again later.", "Retry", false, false, "Logout" } },
        { Service::GoogleDrive, Fault::ServerError,
            { "Google Drive could not answer (error 500). Please try again later.", "Retry", false, false, "Logout" } },
        { Service::GoogleDrive, Fault::NotJson,
            { "Google Drive sent a listing that could not be read.", "Retry", false, false, "Logout" } },
        { Service::GoogleDrive, Fault::Stall, { "The request timed out.", "Retry", false, false, "Logout" } },
        { Service::GoogleDrive, Fault::Unreachable,
            { "Google Drive could not be reached. Please check your network connection.", "Retry", false, false,
                "Logout" } },

        // OneDrive forgets the account and opens a new sign-in by itself; the screen waits for it.
        { Service::OneDrive, Fault::RefusedRefreshToken, { std::nullopt, "Retry", true, true, "Login" } },
        { Service::OneDrive, Fault::TooManyRequests,
            { "OneDrive returned an error (HTTP 429). Please try again later.", "Retry", false, false, "Logout" } },
        { Service::OneDrive, Fault::ServerError,
            { "OneDrive returned an error (HTTP 500). Please try again later.", "Retry", false, false, "Logout" } },
        { Service::OneDrive, Fault::NotJson,
            { "The data couldn’t be read because it isn’t in the correct format.", "Retry", false, false, "Logout" } },
        { Service::OneDrive, Fault::Stall, { "The request timed out.", "Retry", false, false, "Logout" } },
        { Service::OneDrive, Fault::Unreachable,
            { "OneDrive could not be reached. Please check your network connection.", "Retry", false, false,
                "Logout" } },
    };
    // Before each case the opener is cleared; after it the fixture is torn down and set up again.
    // Tokens, clients, the hub and the fakes' tokens are therefore fresh for the next case.
    for (const Case& c : cases) {
        // The fault shows as its enum number; Stall, for example, prints as "Dropbox fault 4".
        SCOPED_TRACE(std::string(nameOf(c.service)) + " fault " + std::to_string(int(c.fault)));
        opener.opened.clear();
        EXPECT_EQ(listWith(c.service, c.fault), c.shown);
        TearDown();
        SetUp();
    }
}

TEST_F(CloudFailures, AfterARefusedRefreshTokenOneTapSignsInToDropboxAgain)
{
    // token-0 together with refresh-other leaves both the stored access token and the refresh
    // token refused.
    signIn(Service::Dropbox, "token-0");
    dropboxServer->refreshToken = "refresh-other";
    dropboxServer->listFolder = listedRoute(Service::Dropbox);
    DropboxFolderViewModel model("");
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    ASSERT_EQ(model.errorButtonTitle(), "Connect Dropbox");
    // The refused refresh token removes the stored Dropbox tokens.
    EXPECT_EQ(store.read("dropbox"), std::nullopt);
    // The hub shows it at once, not only when it comes into view again.
    EXPECT_EQ(hubButton(Service::Dropbox), "Login");
    // Shown again, the screen keeps saying so rather than waiting for a sign-in nobody started.
    model.load();
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.errorMessage(), "Your Dropbox sign-in has ended. Connect Dropbox to sign in again.");

    // The button's action opens the sign-in page and leaves the screen waiting for auth.
    model.retryOrConnect();
    EXPECT_TRUE(model.isWaitingForAuth());
    ASSERT_EQ(opener.opened.size(), 1);
    // Answering the opened page completes the sign-in, after which the screen lists itself again.
    ASSERT_TRUE(visitSignInPage(opener.opened.first()).answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    // That listing is dropboxListing's single file.
    ASSERT_EQ(model.entries().size(), 1);
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    EXPECT_EQ(hubButton(Service::Dropbox), "Logout");
}

TEST_F(CloudFailures, AfterARefusedRefreshTokenOneTapSignsInToGoogleDriveAgain)
{
    signIn(Service::GoogleDrive, "token-0");
    ASSERT_EQ(hubButton(Service::GoogleDrive), "Logout");
    googleServer->refreshToken = "refresh-other";
    googleServer->listFiles = listedRoute(Service::GoogleDrive);
    GoogleDriveFolderViewModel model("root");
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    // The hub shows it at once, not only when it comes into view again.
    EXPECT_EQ(hubButton(Service::GoogleDrive), "Login");
    EXPECT_EQ(store.read("google"), std::nullopt);
    // Ending the sign-in also clears the Drive session's API object.
    EXPECT_EQ(GoogleDriveSession::shared().googleAPIs(), nullptr);
    ASSERT_EQ(model.errorButtonTitle(), "Sign In");

    // The screen's "Sign In" asks the hub, as the Import screen wires it; the screen then lists
    // itself again and nothing new is pushed over it.
    QObject::connect(
        &model, &GoogleDriveFolderViewModel::signInRequested, hub.get(), &CloudHubViewModel::renewGoogleDriveSignIn);
    QSignalSpy pushed(hub.get(), &CloudHubViewModel::push);
    model.retryOrSignIn();
    ASSERT_EQ(opener.opened.size(), 1);
    // The scope the fake grants on this sign-in: openid plus the Drive read-only scope.
    googleServer->grantedScope = "openid " + driveReadonlyScope.toUtf8();
    ASSERT_TRUE(visitSignInPage(opener.opened.first()).answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.files().isEmpty(); }));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    EXPECT_EQ(hubButton(Service::GoogleDrive), "Logout");
    EXPECT_EQ(model.errorButtonTitle(), "Retry");
    // The hub renews the sign-in without pushing any screen.
    EXPECT_EQ(pushed.size(), 0);
}

TEST_F(CloudFailures, ASignInRevokedWhileOneDriveHoldsItsTokenAsksForANewSignIn)
{
    signIn(Service::OneDrive, "token-1");
    microsoftServer->setRoute("/v1.0/me/drive/root/children", listedRoute(Service::OneDrive));
    auto listed = std::make_unique<OneDriveFolderViewModel>("root");
    listed->load(&rootScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listed->isLoading(); }));
    ASSERT_EQ(listed->errorMessage(), std::nullopt);
    listed.reset();

    // Its token is still cached when Graph starts refusing it, and the refresh token with it.
    microsoftServer->revokeGrant();
    OneDriveFolderViewModel model("root");
    model.load(&rootScreen);
    // Waits for whichever comes first: a sign-in page opens, or the load ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened.isEmpty() || !model.isLoading(); }));
    // On a failed assertion, prints the screen's error, if it has one.
    ASSERT_EQ(opener.opened.size(), 1) << model.errorMessage().value_or("").toStdString();
    // Still loading while the sign-in page is open.
    EXPECT_TRUE(model.isLoading());
    // The hub is appear()ed again so that it reads the forgotten account.
    hub->appear();
    EXPECT_EQ(hubButton(Service::OneDrive), "Login");

    ASSERT_TRUE(visitSignInPage(opener.opened.first()).answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    hub->appear();
    EXPECT_EQ(hubButton(Service::OneDrive), "Logout");
}

TEST_F(CloudFailures, AnAbandonedOneDriveSignInClosesItsListenerAtOnce)
{
    signIn(Service::OneDrive, "token-1");
    // With the account removed, load opens a sign-in page at once, as the next assertions count.
    store.remove("microsoft.accounts");
    microsoftServer->setRoute("/v1.0/me/drive/root/children", [](const HttpRequest& request) {
        if (!microsoftServer->bearsCurrentToken(request))
            return jsonResponse(401, "{}");
        return jsonResponse(200, R"({"value":[]})");
    });
    // The ports listening before any sign-in, to compare against.
    const QList<quint16> before = listeningPorts();

    // Opened, then Back before the browser answers: twice.
    for (int abandoned = 1; abandoned <= 2; ++abandoned) {
        auto model = std::make_unique<OneDriveFolderViewModel>("root");
        model->load(&rootScreen);
        ASSERT_EQ(opener.opened.size(), abandoned);
        // The pending sign-in adds exactly one listening port.
        EXPECT_EQ(listeningPorts().size(), before.size() + 1);
        model.reset();
        // Destroying the model closes that port straight away, leaving the same ports as before.
        EXPECT_EQ(listeningPorts(), before);
    }

    // A sign-in started again gives up the one before.
    OneDriveFolderViewModel model("root");
    model.load(&rootScreen);
    // A second load on the same model opens a fresh page and replaces the first.
    model.load(&rootScreen);
    // Four pages in total: two abandoned in the loop, then two here.
    ASSERT_EQ(opener.opened.size(), 4);
    EXPECT_EQ(listeningPorts().size(), before.size() + 1);
    // The replaced page, index 2, no longer answers.
    EXPECT_FALSE(visitSignInPage(opener.opened[2]).answered);
    EXPECT_TRUE(model.isLoading());

    ASSERT_TRUE(visitSignInPage(opener.opened[3]).answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // Completing the sign-in also closes its listener.
    EXPECT_EQ(listeningPorts(), before);
}

TEST_F(CloudFailures, ADownloadAnsweredTooManyRequestsOrUnavailableSaysItFailed)
{
    // The folder that downloads are written into.
    const QString transfer = FileManager::transferFolderPath().value();
    // Runs each refusal status through both services.
    for (const int status : { 429, 503 }) {
        SCOPED_TRACE(status);
        const auto refusal = [status](const HttpRequest&) { return jsonResponse(status, R"({"error":"busy"})"); };

        signIn(Service::Dropbox, "token-1");
        dropboxServer->listFolder = [](const HttpRequest&) { return jsonResponse(200, dropboxListing()); };
        dropboxServer->download = refusal;
        DropboxFolderViewModel dropboxModel("");
        dropboxModel.load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dropboxModel.isLoading(); }));
        dropboxModel.download(QStringLiteral("a.mp3"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropboxModel.downloadProgressText().isEmpty(); }));
        // Failure texts are keyed by file name.
        EXPECT_EQ(dropboxModel.downloadFailureText().value("a.mp3"), "Download failed. Please try again later.");

        signIn(Service::GoogleDrive, "token-1");
        googleServer->listFiles = listedRoute(Service::GoogleDrive);
        // Drive downloads are routed by file id. The download is started with id "1", but its
        // failure is looked up by the name "a.mp3".
        googleServer->files.insert("1", refusal);
        GoogleDriveFolderViewModel driveModel("root");
        driveModel.load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !driveModel.isLoading() && !driveModel.files().isEmpty(); }));
        driveModel.download(QStringLiteral("1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return driveModel.downloadProgressText().isEmpty(); }));
        EXPECT_EQ(driveModel.downloadFailureText().value("a.mp3"), "Download failed. Please try again later.");

        // Neither refused download left a file behind.
        EXPECT_FALSE(QFile::exists(transfer + "/a.mp3"));
        // A download that then succeeds leaves no failure behind.
        dropboxServer->download = [](const HttpRequest&) { return HttpResponse::text(200, "song"); };
        dropboxModel.download(QStringLiteral("a.mp3"));
        // Checked before the wait: the old failure is gone as soon as the new download starts.
        EXPECT_FALSE(dropboxModel.downloadFailureText().contains("a.mp3"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropboxModel.downloadProgressText().isEmpty(); }));
        EXPECT_TRUE(QFile::exists(transfer + "/a.mp3"));
        // Removed so the next status starts without the file.
        QFile::remove(transfer + "/a.mp3");
    }
}
