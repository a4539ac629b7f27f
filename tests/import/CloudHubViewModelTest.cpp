/*
 * Drives CloudHubViewModel through taps, appearances and notifications, with the token store, the
 * Dropbox and Google sign-ins and the network replaced by fakes that SetUp installs as the shared
 * instances and TearDown removes. One CallLog collects, in order, what the hub asks of those
 * fakes, so a case compares the exact sequence it expects with the one made. shownHub builds the
 * hub, shows it, lets the interstitial finish loading and then clears the log, so a case sees only
 * what its own action caused. The tapCases table runs each tap with one sign-in state read at
 * appearance and another, possibly different, at tap time.
 */
#include "import/CloudHubViewModel.h"

#include "import/cloud/DropboxAuth.h"
#include "import/cloud/GoogleDriveSession.h"
#include "import/cloud/OneDriveAuth.h"
#include "platform/audio/MediaLibraryAuthorization.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/BuildSettings.h"
#include "platform/net/Reachability.h"
#include "support/AdStageTest.h"
#include "support/FakeDropboxClients.h"
#include "support/RecordingUrlOpener.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Key of the cached OneDrive accounts: setSignIns writes or removes it to sign OneDrive in or out,
// and RecordingTokenStore logs each read of it as the hub's check of the OneDrive state.
const QString oneDriveAccounts = QStringLiteral("microsoft.accounts");

// Keeps what the hub asks of the sign-ins, in order.
struct CallLog {
    // Compared whole by the tests, so both the order and any repeated entry matter.
    QStringList calls;
};

// Reads of any key other than the OneDrive one pass through without a log entry.
class RecordingTokenStore : public MemoryTokenStore {
public:
    explicit RecordingTokenStore(CallLog& log)
        : log_(log)
    { }
    // The entry is logged before the stored value is returned, so it marks when the hub asked,
    // whatever the answer.
    std::optional<QString> read(const QString& key) override
    {
        if (key == oneDriveAccounts)
            log_.calls << QStringLiteral("OneDrive signed in?");
        return MemoryTokenStore::read(key);
    }

private:
    // Held by reference: the fixture declares the log before the store, so it is built first and
    // destroyed last.
    CallLog& log_;
};

// A Google account that a restore brings back when `hasStoredSignIn`; an interactive sign-in and a
// request for more scopes are recorded and wait for the test in `pendingSignIn`; a sign-in started
// again gives up the one before, as the real client does.
class FakeGoogleSignIn : public GoogleSignInClient {
public:
    explicit FakeGoogleSignIn(CallLog& log)
        : log_(log)
    { }
    // The new completion is stored before the displaced one is called, so when the hub handles the
    // first sign-in's failure, pendingSignIn already holds the second; the "started again" case
    // relies on this.
    void signIn(QObject*, Completion completion) override
    {
        log_.calls << QStringLiteral("Google sign-in");
        if (Completion abandoned = std::exchange(pendingSignIn, std::move(completion)))
            abandoned(nullptr, QStringLiteral("The sign-in was started again."));
    }
    // Replaces pendingSignIn without calling the completion it held; a test answers the scope
    // request through pendingSignIn, just as it answers a sign-in.
    void addScopes(const QStringList&, QObject*, Completion completion) override
    {
        log_.calls << QStringLiteral("Google add scope");
        pendingSignIn = std::move(completion);
    }
    // onRestore runs before "Google restore" is logged, so anything it logs shows the hub's state
    // at the moment the restore began.
    void restorePreviousSignIn(Completion completion) override
    {
        if (onRestore)
            onRestore();
        log_.calls << QStringLiteral("Google restore");
        // A restored user holds only "openid", never the Drive scope; the appearance test expects
        // a Drive client all the same.
        if (hasStoredSignIn)
            completion(std::make_shared<GoogleUser>(*this, QStringList { QStringLiteral("openid") }), std::nullopt);
        else
            completion(nullptr, QStringLiteral("No earlier sign-in."));
    }
    void signOut() override { log_.calls << QStringLiteral("Google sign-out"); }
    // Returns a fresh "openid" user whether or not hasStoredSignIn is set.
    std::shared_ptr<GoogleUser> currentUser() override
    {
        return std::make_shared<GoogleUser>(*this, QStringList { QStringLiteral("openid") });
    }

    bool hasStoredSignIn = false;
    std::function<void()> onRestore;
    Completion pendingSignIn;

private:
    CallLog& log_;
};

// Which accounts are signed in (the Dropbox client authorized, the Drive client installed, a
// OneDrive account cached).
struct SignIns {
    bool dropbox = false;
    // Also decides whether setSignIns clears the Drive session's client; setting it to true does
    // not install a client, only a later restore can.
    bool drive = false;
    bool oneDrive = false;
};

// For example, the Drive root is "driveFolder(root,Google Drive)", the Dropbox root, with an empty
// folder, "dropboxFolder(,Dropbox)", and WiFi Transfer "transfer(,)".
QString describe(const CloudRoute& route)
{
    return route.kind() + u'(' + route.folder() + u',' + route.screenTitle() + u')';
}

// The hub in its surroundings: the ad stage, the three sign-ins as fakes, the network and the
// music library's answer.
class CloudHubViewModelTest : public AdStageTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, and the fakes are then installed over whatever it left
        // shared.
        AdStageTest::SetUp();
        TokenStore::setShared(&store);
        DropboxClientsManager::setShared(&dropbox);
        GoogleSignInClient::setShared(&google);
        Reachability::setShared(&reachability);
    }
    void TearDown() override
    {
        // The hub is destroyed first, while the fakes it may still touch are installed; the shared
        // pointers are then cleared in the reverse order of SetUp.
        hub.reset();
        Reachability::setShared(nullptr);
        GoogleSignInClient::setShared(nullptr);
        DropboxClientsManager::setShared(nullptr);
        TokenStore::setShared(nullptr);
        // A restore during a test may have given the Drive session a client, which would otherwise
        // carry over into the next test.
        GoogleDriveSession::shared().setGoogleAPIs(nullptr);
        AdStageTest::TearDown();
    }

    // Changes only the fakes; a hub already shown keeps its flags until something makes it read
    // them again, such as appear.
    void setSignIns(const SignIns& signIns)
    {
        dropbox.authorized = signIns.dropbox;
        google.hasStoredSignIn = signIns.drive;
        if (!signIns.drive)
            GoogleDriveSession::shared().setGoogleAPIs(nullptr);
        if (signIns.oneDrive)
            store.write(oneDriveAccounts, R"([{"id":"a1","username":"me@example.com","refresh_token":"r1"}])");
        else
            store.remove(oneDriveAccounts);
    }
    // A hub made and shown with `signIns`, an interstitial loaded.
    CloudHubViewModel& shownHub(const SignIns& signIns)
    {
        // The sign-ins are set before the hub exists, since both its constructor and appear read
        // them.
        setSignIns(signIns);
        // Both ad playback callbacks do nothing.
        hub = std::make_unique<CloudHubViewModel>(
            FullScreenAdPlayback { [](const FullScreenAd*) {}, [](const FullScreenAd*) {} });
        // The spy is made before appear, so a push during the appearance would also be counted.
        pushes = std::make_unique<QSignalSpy>(hub.get(), &CloudHubViewModel::push);
        hub->appear();
        // Lets the interstitial requested by appear finish loading, so a tap can show it at once.
        scheduler.advance(latency);
        // Drops the appearance's own readings and restore, leaving the log empty for the case's
        // action.
        log.calls.clear();
        return *hub;
    }
    QStringList pushed() const
    {
        QStringList routes;
        for (const QList<QVariant>& push : *pushes)
            routes << describe(push.first().value<CloudRoute>());
        return routes;
    }
    // What the hub asked of the sign-ins, without its reading of their states.
    QStringList signInCalls() const
    {
        // Only the state readings are removed; every action the hub took on a sign-in stays, in
        // order.
        QStringList calls = log.calls;
        calls.removeAll(QStringLiteral("Dropbox authorized?"));
        calls.removeAll(QStringLiteral("OneDrive signed in?"));
        return calls;
    }
    static bool adShown() { return FullScreenAdPresenter::shared().presentedAd() != nullptr; }

    TempHome home;
    CallLog log;
    // These three take the log by reference or through a capturing lambda, and are declared after
    // it.
    RecordingTokenStore store { log };
    // The Dropbox fake reports each call as a string, which is appended to the shared log in
    // order.
    FakeDropboxClients dropbox { [this](const QString& call) { log.calls << call; } };
    FakeGoogleSignIn google { log };
    // Online by default; EachTapInEachSignInState sets it per case.
    FixedReachability reachability { true };
    // EachTapInEachSignInState expects it to stay empty: no tap opens a URL.
    RecordingUrlOpener opener;
    std::unique_ptr<CloudHubViewModel> hub;
    std::unique_ptr<QSignalSpy> pushes;
};

using Action = void (CloudHubViewModel::*)();

// Each row's expectations are checked after the tap and 0.6 s of scheduler time: pushes as
// describe formats them, sign-in calls without state readings, the alert as "title|message" or
// empty, and the hub's three flags.
struct TapCase {
    const char* name;
    SignIns atAppear; // what the flags were read from
    SignIns atTap; // what the sign-ins are when the user taps
    bool online;
    Action tap;
    QStringList pushes;
    QStringList signInCalls;
    bool adAtOnce;
    bool adAfterDelay; // 0.6 s later
    QString alert;
    SignIns flagsAfter;
};

// None signed in; all, with the fields in order dropbox, drive, oneDrive, has all three signed in.
const SignIns none {};
const SignIns all { true, true, true };
const QString dropboxRoot = "dropboxFolder(,Dropbox)";
const QString driveRoot = "driveFolder(root,Google Drive)";
const QString oneDriveRoot = "oneDriveFolder(root,OneDrive)";

// Rows where atTap differs from atAppear show the hub acting on the flags read at appearance, not
// on the sign-ins at the moment of the tap.
const TapCase tapCases[] = {
    { "WiFi Transfer: the ad at once, then the screen", none, none, true, &CloudHubViewModel::openTransfer,
        { "transfer(,)" }, {}, true, true, {}, none },
    { "Dropbox row signed in: its root, the ad 0.6 s later", all, all, true, &CloudHubViewModel::openDropbox,
        { dropboxRoot }, {}, false, true, {}, all },
    { "Dropbox row signed out: its root and the sign-in, no ad", none, none, true, &CloudHubViewModel::openDropbox,
        { dropboxRoot }, { "Dropbox sign-in" }, false, false, {}, none },
    { "Dropbox Logout: unlinks and pushes nothing", all, all, true, &CloudHubViewModel::toggleDropboxSignIn, {},
        { "Dropbox unlink" }, false, false, {}, { false, true, true } },
    { "Dropbox Login: as the row signed out", none, none, true, &CloudHubViewModel::toggleDropboxSignIn,
        { dropboxRoot }, { "Dropbox sign-in" }, false, false, {}, none },
    { "Dropbox titled Logout with no client left: signs in, the title stays", all, { false, true, true }, true,
        &CloudHubViewModel::toggleDropboxSignIn, { dropboxRoot }, { "Dropbox sign-in" }, false, false, {}, all },
    { "Drive row offline: only the alert", all, all, false, &CloudHubViewModel::openGoogleDrive, {}, {}, false, false,
        "Network error|Please check network connection.", all },
    { "Drive row with a Google user but no Drive client: signs in", none, none, true,
        &CloudHubViewModel::openGoogleDrive, {}, { "Google sign-in" }, false, false, {}, none },
    { "Drive row with a Drive client: its root", all, all, true, &CloudHubViewModel::openGoogleDrive, { driveRoot }, {},
        false, false, {}, all },
    { "Drive Login offline: signs in all the same", none, none, false, &CloudHubViewModel::toggleGoogleDriveSignIn, {},
        { "Google sign-in" }, false, false, {}, none },
    { "Drive Logout: signs out and drops the client", all, all, true, &CloudHubViewModel::toggleGoogleDriveSignIn, {},
        { "Google sign-out" }, false, false, {}, { true, false, true } },
    // A Drive client that goes by itself (its sign-in refused) takes the title with it.
    { "Drive client gone since: titled Login, signs in", all, { true, false, true }, true,
        &CloudHubViewModel::toggleGoogleDriveSignIn, {}, { "Google sign-in" }, false, false, {},
        { true, false, true } },
    { "OneDrive row signed in: its root", all, all, true, &CloudHubViewModel::openOneDrive, { oneDriveRoot }, {}, false,
        false, {}, all },
    { "OneDrive row signed out and offline: its root all the same", none, none, false, &CloudHubViewModel::openOneDrive,
        { oneDriveRoot }, {}, false, false, {}, none },
    { "OneDrive Logout: signs out and pushes nothing", all, all, true, &CloudHubViewModel::toggleOneDriveSignIn, {},
        { "OneDrive sign-out" }, false, false, {}, { true, true, false } },
    { "OneDrive Login: as the row", none, none, true, &CloudHubViewModel::toggleOneDriveSignIn, { oneDriveRoot }, {},
        false, false, {}, none },
    { "OneDrive titled Login though signed in since: the flag decides, the root opens", none, { false, false, true },
        true, &CloudHubViewModel::toggleOneDriveSignIn, { oneDriveRoot }, {}, false, false, {}, none },
};
} // namespace

TEST_F(CloudHubViewModelTest, EachTapInEachSignInState)
{
    for (const TapCase& c : tapCases) {
        SCOPED_TRACE(c.name);
        // Dismisses the ad a previous case showed, so adShown reflects only this tap.
        FullScreenAdPresenter::shared().dismiss();
        CloudHubViewModel& shown = shownHub(c.atAppear);
        setSignIns(c.atTap);
        reachability.set(c.online);
        // Taken before the tap, because the OneDrive sign-out reaches no fake that logs it; it is
        // inferred afterwards from the account having gone.
        const bool oneDriveSignedIn = OneDriveAuth::isSignedIn();
        log.calls.clear();

        (shown.*c.tap)();
        EXPECT_EQ(adShown(), c.adAtOnce);
        // Advanced to 1 ms short of the delay and then to it: a row with adAtOnce false and
        // adAfterDelay true, such as Dropbox signed in, has no ad at 599 ms and has one at 600 ms.
        scheduler.advance(CloudHubViewModel::dropboxInterstitialDelay - 1ms);
        EXPECT_EQ(adShown(), c.adAtOnce);
        scheduler.advance(1ms);
        EXPECT_EQ(adShown(), c.adAfterDelay);

        EXPECT_EQ(pushed(), c.pushes);
        QStringList calls = signInCalls();
        // Appended last, so a row expects "OneDrive sign-out" after any call the fakes logged.
        if (oneDriveSignedIn && !OneDriveAuth::isSignedIn())
            calls << QStringLiteral("OneDrive sign-out");
        EXPECT_EQ(calls, c.signInCalls);
        EXPECT_EQ(shown.hasAlert() ? shown.alertTitle() + u'|' + shown.alertMessage() : QString(), c.alert);
        EXPECT_EQ(shown.isDropboxLoggedIn(), c.flagsAfter.dropbox);
        EXPECT_EQ(shown.isGoogleDriveLoggedIn(), c.flagsAfter.drive);
        EXPECT_EQ(shown.isOneDriveLoggedIn(), c.flagsAfter.oneDrive);
        EXPECT_FALSE(shown.showFileImporter());
        EXPECT_TRUE(opener.opened.isEmpty());
    }
}

TEST_F(CloudHubViewModelTest, WiFiTransferPushesAtOnceAndTheAdFollowsOnceLoaded)
{
    // Built without shownHub, so the scheduler has not yet run the ad's loading latency when the
    // tap comes.
    hub = std::make_unique<CloudHubViewModel>(
        FullScreenAdPlayback { [](const FullScreenAd*) {}, [](const FullScreenAd*) {} });
    QSignalSpy transferPushes(hub.get(), &CloudHubViewModel::push);
    hub->appear();
    hub->openTransfer();
    ASSERT_EQ(transferPushes.size(), 1);
    EXPECT_EQ(transferPushes.first().first().value<CloudRoute>(), CloudRoute::transfer());
    EXPECT_FALSE(adShown()) << "no ad has loaded yet";

    // The load completes after latency, and the further second lets a retried show find the ad;
    // the push count stays 1, so the retry does not push again.
    scheduler.advance(latency);
    scheduler.advance(1s);
    EXPECT_TRUE(adShown()) << "the retried show presents the loaded ad";
    EXPECT_EQ(transferPushes.size(), 1);
}

TEST_F(CloudHubViewModelTest, TheFlagsStartFromTheSignInsAndTheDriveFlagFromNothing)
{
    setSignIns(all);
    // Never shown: the Dropbox and OneDrive flags come from the constructor's reading, while the
    // Drive flag stays false even with a stored Google sign-in, since only a restore sets it.
    CloudHubViewModel created;
    EXPECT_TRUE(created.isDropboxLoggedIn());
    EXPECT_FALSE(created.isGoogleDriveLoggedIn());
    EXPECT_TRUE(created.isOneDriveLoggedIn());
    EXPECT_FALSE(created.showFileImporter());
    EXPECT_FALSE(created.hasAlert());
    EXPECT_FALSE(created.musicLibrary()->showMusicPicker());
    EXPECT_FALSE(created.importManager()->isImporting());
}

TEST_F(CloudHubViewModelTest, AppearingLoadsTheAdThenRestoresGoogleThenReadsDropboxAndOneDrive)
{
    CloudHubViewModel& shown = shownHub(none);
    const QString unit = BuildSettings::interstitialAdUnitID();
    // Records, at the moment of the restore, how many interstitial loads were requested and
    // whether onFinished was set, so the expected log proves both happened before the restore.
    google.onRestore = [&] {
        log.calls << QStringLiteral("%1 ad load(s), onFinished %2")
                         .arg(TestAdNetwork::shared().requestCount(unit))
                         .arg(shown.importManager()->onFinished ? "set" : "unset");
    };
    // Cleared so that "set" in the log shows this appearance set it again.
    shown.importManager()->onFinished = nullptr;
    const int loadsBefore = TestAdNetwork::shared().requestCount(unit);
    setSignIns(all);
    // Shown with none and then set to all: this appearance turns the flag true and the next, after
    // setSignIns(none), turns it false, two changes in all.
    QSignalSpy flags(&shown, &CloudHubViewModel::isDropboxLoggedInChanged);

    shown.appear();
    EXPECT_EQ(log.calls,
        QStringList({ QStringLiteral("%1 ad load(s), onFinished set").arg(loadsBefore + 1), "Google restore",
            "Dropbox authorized?", "OneDrive signed in?" }));
    EXPECT_TRUE(shown.isDropboxLoggedIn());
    EXPECT_TRUE(shown.isGoogleDriveLoggedIn()) << "a restored user gets a Drive client whatever its scopes";
    EXPECT_NE(GoogleDriveSession::shared().googleAPIs(), nullptr);
    EXPECT_TRUE(shown.isOneDriveLoggedIn());
    EXPECT_TRUE(pushed().isEmpty());

    // Signed out elsewhere: the next appearance reads it.
    setSignIns(none);
    shown.appear();
    EXPECT_FALSE(shown.isDropboxLoggedIn());
    EXPECT_FALSE(shown.isOneDriveLoggedIn());
    EXPECT_EQ(flags.size(), 2);
}

TEST_F(CloudHubViewModelTest, ADropboxSignInTurnsTheButtonToLogoutAtOnce)
{
    CloudHubViewModel& shown = shownHub(none);
    QSignalSpy changed(&shown, &CloudHubViewModel::isDropboxLoggedInChanged);
    // The notification alone turns the flag, without another appearance.
    NotificationCenter::defaultCenter().post(dropboxLoginSuccessNotification);
    EXPECT_TRUE(shown.isDropboxLoggedIn());
    EXPECT_EQ(changed.size(), 1);

    // A hub that is gone no longer listens.
    hub.reset();
    // Posting after the hub is destroyed must not reach it; the test passes if nothing fails here.
    NotificationCenter::defaultCenter().post(dropboxLoginSuccessNotification);
}

TEST_F(CloudHubViewModelTest, FilesCardShowsTheImporterAndAFinishedImportAsksForTheAdOnce)
{
    CloudHubViewModel& shown = shownHub(none);
    QSignalSpy importer(&shown, &CloudHubViewModel::showFileImporterChanged);
    shown.importFromFiles();
    EXPECT_TRUE(shown.showFileImporter());
    EXPECT_EQ(importer.size(), 1);
    EXPECT_TRUE(pushed().isEmpty());

    // Appearing again replaces what follows a finished import; it still asks once.
    shown.appear();
    scheduler.advance(latency);
    // Imports a path under the temporary home that does not exist; the test then waits until
    // importing stops and expects exactly one ad for that finished import.
    shown.importManager()->importFiles({ QUrl::fromLocalFile(home.path() + "/nowhere/Song.mp3") });
    ASSERT_TRUE(shown.importManager()->isImporting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.importManager()->isImporting(); }));
    EXPECT_TRUE(adShown());
    FullScreenAdPresenter::shared().dismiss();
    scheduler.advance(latency);
    // Waits through three show retries after the dismissal; an ad now would mean the finished
    // import asked twice.
    scheduler.advance(InterstitialAdLoader::showRetryDelay * 3);
    EXPECT_FALSE(adShown()) << "one finished import, one interstitial";
}

TEST_F(CloudHubViewModelTest, MusicLibraryCardFollowsTheAuthorizationStatus)
{
    using Status = MediaLibraryAuthorization::AuthorizationStatus;
    auto& authorization = MediaLibraryAuthorization::shared();
    QSignalSpy settings(&authorization, &MediaLibraryAuthorization::settingsRequested);
    struct Case {
        const char* name;
        std::optional<Status> status; // none: not determined
        std::optional<bool> answer; // the prompt's answer, when it shows
        bool picker;
        bool settingsOpened;
    };
    const Case cases[] = {
        { "3 authorized opens the picker", Status::authorized, std::nullopt, true, false },
        { "1 denied opens the settings only", Status::denied, std::nullopt, false, true },
        { "2 restricted opens the settings only", Status::restricted, std::nullopt, false, true },
        { "0 not determined, allowed, opens the picker", std::nullopt, true, true, false },
        { "0 not determined, refused, does nothing", std::nullopt, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudHubViewModel& shown = shownHub(none);
        // With no stored status, a case without one starts not determined and so shows the prompt.
        UserDefaults::standard().removeObject(QStringLiteral("MediaLibraryAuthorizationStatus"));
        if (c.status)
            authorization.setAuthorizationStatus(*c.status);
        settings.clear();

        shown.importFromMusicLibrary();
        EXPECT_EQ(authorization.promptVisible(), c.answer.has_value());
        if (c.answer)
            authorization.answerPrompt(*c.answer);
        if (c.answer) {
            // Checked before events are processed: the prompt's answer takes effect only once they
            // are.
            EXPECT_FALSE(shown.musicLibrary()->showMusicPicker()) << "the answer arrives later";
        }
        // Delivers the prompt's answer, after which the picker or the settings request is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.musicLibrary()->showMusicPicker(), c.picker);
        EXPECT_EQ(settings.size(), c.settingsOpened ? 1 : 0);
        EXPECT_TRUE(pushed().isEmpty());
    }
}

TEST_F(CloudHubViewModelTest, AGoogleSignInCoversTheHubUntilItEnds)
{
    using Answer = std::function<void(CloudHubViewModel&, FakeGoogleSignIn&)>;
    // Takes the pending completion, leaving pendingSignIn empty, and calls it with a user holding
    // the given scopes, or with no user and "access_denied" when none are given.
    const auto answer = [](std::optional<QStringList> scopes) -> Answer {
        return [scopes](CloudHubViewModel&, FakeGoogleSignIn& client) {
            std::exchange(client.pendingSignIn, nullptr)(
                scopes ? std::make_shared<GoogleUser>(client, *scopes) : nullptr,
                scopes ? std::nullopt : std::optional<QString>(QStringLiteral("access_denied")));
        };
    };
    const QStringList basic { QStringLiteral("openid") };
    const QStringList drive { QStringLiteral("openid"), driveReadonlyScope };
    struct Case {
        const char* name;
        QList<Answer> answers;
        bool waiting;
        QStringList pushes;
    };
    const Case cases[] = {
        { "cancelled in the browser", { answer(std::nullopt) }, false, {} },
        { "granted with Drive", { answer(drive) }, false, { driveRoot } },
        { "granted without Drive: the scope is asked for", { answer(basic) }, true, {} },
        { "the scope refused", { answer(basic), answer(std::nullopt) }, false, {} },
        { "the scope granted", { answer(basic), answer(drive) }, false, { driveRoot } },
        { "started again: the first one's end is not the second's",
            { [](CloudHubViewModel& model, FakeGoogleSignIn&) { model.toggleGoogleDriveSignIn(); } }, true, {} },
        { "left unanswered: the hub comes back into view",
            { [](CloudHubViewModel& model, FakeGoogleSignIn&) { model.appear(); } }, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudHubViewModel& shown = shownHub(none);
        // Drops a completion left by the previous case, so an unanswered one cannot be mistaken
        // for this case's.
        google.pendingSignIn = nullptr;
        QSignalSpy waits(&shown, &CloudHubViewModel::isSigningInToGoogleDriveChanged);
        shown.openGoogleDrive();
        EXPECT_TRUE(shown.isSigningInToGoogleDrive());
        for (const Answer& a : c.answers)
            a(shown, google);
        EXPECT_EQ(shown.isSigningInToGoogleDrive(), c.waiting);
        // One change while still waiting, from the start of the sign-in; two when it has also
        // ended.
        EXPECT_EQ(waits.size(), c.waiting ? 1 : 2);
        EXPECT_EQ(pushed(), c.pushes);
    }
}

TEST_F(CloudHubViewModelTest, SaysWhenSignInsLastOnlyUntilTheAppQuits)
{
    CloudHubViewModel& shown = shownHub(none);
    // The event is emitted straight from the shared events object, with no token actually written.
    emit TokenStoreEvents::shared().keptInMemory();
    ASSERT_TRUE(shown.hasAlert());
    EXPECT_EQ(shown.alertTitle(), "Sign-in not saved");
    EXPECT_EQ(shown.alertMessage(), "No keyring is available, so you will need to sign in again after the app quits.");
    EXPECT_TRUE(pushed().isEmpty());
}
