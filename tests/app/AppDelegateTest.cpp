/*
 * Tests the app delegate's launch, its wiring to lifecycle and playback, its teardown and its
 * redirect routing. Recording subclasses of the Microsoft, Google and Dropbox clients and of the
 * audio session are installed as the shared instances. The launch steps among them append to
 * `launchTrace`, each with a snapshot of what earlier steps had done, so the test can check their
 * order. One delegate is launched once for the `LaunchedAppDelegate` suite, and the other tests
 * build their own. The router tests check which clients each URL is offered to, what is
 * remembered, and that console lines never carry sign-in codes.
 */
#include "app/AppDelegate.h"

#include "ads/FullScreenAdPlayback.h"
#include "import/cloud/DropboxAuth.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/MobileAds.h"
#include "platform/audio/AudioSession.h"
#include "platform/cloud/DropboxClientsManager.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/SignInClients.h"
#include "platform/core/ApplicationStateMonitor.h"
#include "platform/mediacontrols/RemoteCommandCenter.h"
#include "support/ConsoleCapture.h"
#include "support/FakeAudioPlayer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {
// Records, for each launch step it sees, what earlier steps had already done.
QStringList launchTrace;
// The delegate whose launch the trace follows.
AppDelegate* launching = nullptr;

// Reports three facts about the launch so far: whether the shared `PlayerEnvironment` is already
// the launching delegate's player, how many times mobile ads were started, and whether the
// delegate has a database path. `arg` turns each bool into 1 or 0. While `launching` is null,
// shared and db both read 0.
QString stateOfEarlierSteps()
{
    return QStringLiteral("shared=%1 adsStarted=%2 db=%3")
        .arg(launching && &PlayerEnvironment::shared() == &launching->player())
        .arg(MobileAds::sharedInstance().startCount())
        .arg(launching && launching->globalDbPath().has_value());
}

// Adds the logger step to the launch trace and then forwards to the base class. It records each
// URL it is offered and accepts only the URLs in `takes`.
class RecordingMicrosoft : public MicrosoftIdentityClient {
public:
    void setLoggerCallback(LogCallback callback) override
    {
        launchTrace << "microsoft logger " + stateOfEarlierSteps();
        MicrosoftIdentityClient::setLoggerCallback(std::move(callback));
    }
    bool handleResponse(const QUrl& url, const std::optional<QString>& source) override
    {
        // An absent source is written as "none", so "a:two" offered with no source records
        // "microsoft:a:two:none".
        offers << "microsoft:" + url.toString() + ":" + source.value_or("none");
        return takes.contains(url);
    }
    QStringList offers;
    QSet<QUrl> takes;
};

class RecordingGoogle : public GoogleSignInClient {
public:
    bool handleURL(const QUrl& url) override
    {
        offers << "google:" + url.toString();
        return takes.contains(url);
    }
    QStringList offers;
    QSet<QUrl> takes;
};

// Adds the setup step to the launch trace. For a URL in `takes` it runs the completion at once
// with the result stored for that URL. `results.value` gives an empty optional when nothing is
// stored.
class RecordingDropbox : public DropboxClientsManager {
public:
    void setupWithAppKey(const QString& key) override
    {
        launchTrace << "dropbox setup " + key + " " + stateOfEarlierSteps();
        DropboxClientsManager::setupWithAppKey(key);
    }
    bool handleRedirectURL(const QUrl& url, Completion completion) override
    {
        offers << "dropbox:" + url.toString();
        if (!takes.contains(url))
            return false;
        completion(results.value(url));
        return true;
    }
    bool isAuthorized() const override { return authorized; }
    QStringList offers;
    QSet<QUrl> takes;
    QHash<QUrl, std::optional<DropboxOAuthResult>> results;
    bool authorized = false;
};

// `fail` starts true, so `setCategory` reports failure without reaching the base class. That
// failure is why the launch prints the category-failed line.
class RecordingAudioSession : public AudioSession {
public:
    bool setCategory(Category category) override
    {
        launchTrace << "audio category " + stateOfEarlierSteps();
        return !fail && AudioSession::setCategory(category);
    }
    bool fail = true;
};

// Makes the three recording clients the shared ones for its lifetime and unsets them on
// destruction. `offers` always lists Microsoft's offers first, then Google's, then Dropbox's.
struct Clients {
    Clients()
    {
        MicrosoftIdentityClient::setShared(&microsoft);
        GoogleSignInClient::setShared(&google);
        DropboxClientsManager::setShared(&dropbox);
    }
    ~Clients()
    {
        MicrosoftIdentityClient::setShared(nullptr);
        GoogleSignInClient::setShared(nullptr);
        DropboxClientsManager::setShared(nullptr);
    }
    QStringList offers() const { return microsoft.offers + google.offers + dropbox.offers; }
    RecordingMicrosoft microsoft;
    RecordingGoogle google;
    RecordingDropbox dropbox;
};
} // namespace

// One delegate launched for the suite, as the app launches one.
class LaunchedAppDelegate : public ::testing::Test {
protected:
    // The home, clients and audio session are in place before launch because the launch steps
    // reach them through the shared instances. `launching` is set before
    // `applicationDidFinishLaunching` so the trace snapshots can see the delegate. The console
    // lines are copied out at once, so output from later tests in the suite does not mix in.
    static void SetUpTestSuite()
    {
        home.emplace();
        clients.emplace();
        AudioSession::setShared(&audioSession);
        console.emplace();
        launching = &delegate.emplace();
        answer = delegate->applicationDidFinishLaunching();
        launchLines = console->lines;
    }

    // Undoes the setup in reverse. `launching` is cleared first so that no snapshot can reach a
    // destroyed delegate.
    static void TearDownTestSuite()
    {
        launching = nullptr;
        delegate.reset();
        console.reset();
        AudioSession::setShared(nullptr);
        clients.reset();
        home.reset();
    }

    static inline std::optional<TempHome> home;
    static inline std::optional<Clients> clients;
    static inline RecordingAudioSession audioSession;
    static inline std::optional<ConsoleCapture> console;
    static inline std::optional<AppDelegate> delegate;
    static inline bool answer = false;
    static inline QStringList launchLines;
};

// In the expected trace, Dropbox setup and the Microsoft logger ran after the delegate's player
// became shared but before ads started or the database existed. The audio category was set after
// both. The only console line is the category failure caused by `audioSession.fail`.
TEST_F(LaunchedAppDelegate, RunsTheLaunchStepsInOrder)
{
    EXPECT_TRUE(answer);
    EXPECT_EQ(launchTrace,
        QStringList({
            "dropbox setup tv7k2q9m4x1p8wz shared=1 adsStarted=0 db=0",
            "microsoft logger shared=1 adsStarted=0 db=0",
            "audio category shared=1 adsStarted=1 db=1",
        }));
    EXPECT_EQ(MobileAds::sharedInstance().startCount(), 1);
    EXPECT_EQ(delegate->globalDbPath(), home->documents() + "/DB_Tunevale.db");
    EXPECT_TRUE(QFile::exists(*delegate->globalDbPath()));
    EXPECT_EQ(launchLines, QStringList({ "Setting category to AVAudioSessionCategoryPlayback failed." }));
}

// The order matters: resigning active clears the state, becoming active alone does not restore it,
// and entering the foreground does. The test ends in the same state it began in, which suits the
// suite's shared delegate.
TEST_F(LaunchedAppDelegate, LifecycleNotificationsTrackWhetherTheAppStayedInFront)
{
    auto& center = NotificationCenter::defaultCenter();
    const AppOpenAdController& ads = delegate->appOpenAdController();
    EXPECT_TRUE(ads.checkDeviceState());
    center.post(ApplicationNotification::willResignActive);
    EXPECT_FALSE(ads.checkDeviceState());
    center.post(ApplicationNotification::didBecomeActive);
    EXPECT_FALSE(ads.checkDeviceState());
    center.post(ApplicationNotification::willEnterForeground);
    EXPECT_TRUE(ads.checkDeviceState());
}

namespace {
// A full-screen ad with fixed values. It serves only as the object that pause and resume are
// called with.
class CoveringAd : public FullScreenAd {
public:
    CoveringAd()
        : FullScreenAd(QStringLiteral("unit"), QStringLiteral("Test"))
    { }
};
} // namespace

// What the screens start, the full-screen ads, the audio session's interruptions and the desktop's
// commands all reach the one engine the delegate owns.
TEST_F(LaunchedAppDelegate, WiresItsEngineToTheScreensTheAdsTheSystemAndTheDesktop)
{
    using Command = RemoteCommandCenter::Command;
    const FakeAudioPlayers players;
    const PlaybackEngine& engine = delegate->playbackEngine();
    // Starting a one-song queue through the shared environment gives the engine a player. The
    // ASSERT guards the dereferences that follow.
    PlayerEnvironment::shared().startQueue(
        { songInfoModel::init(QStringLiteral("/music/a.mp3")) }, QStringLiteral("Songs"), 0);
    ASSERT_TRUE(engine.avPlayer());
    EXPECT_TRUE(engine.isPlaying());

    const CoveringAd ad;
    // The ad's pause and resume are checked on the player itself, not through the engine's
    // `isPlaying`.
    FullScreenAdPlayback::app().pause(&ad);
    EXPECT_FALSE(engine.avPlayer()->isPlaying());
    FullScreenAdPlayback::app().resume(&ad);
    EXPECT_TRUE(engine.avPlayer()->isPlaying());

    // The interruption reaches the engine through the event loop, so events are processed before
    // the check.
    audioSession.postInterruptionBegan();
    QCoreApplication::processEvents();
    EXPECT_FALSE(engine.isPlaying());

    // After the interruption, a remote Play command reports Success and playback resumes.
    EXPECT_EQ(
        RemoteCommandCenter::shared().dispatch({ Command::Play, std::nullopt }), RemoteCommandCenter::Status::Success);
    EXPECT_TRUE(engine.isPlaying());
}

// After `reset`, the shared environment must no longer point at the destroyed delegate's player.
// The second delegate is never launched, so only an observer left by the first could change its
// controller's state.
TEST(AppDelegate, ADestroyedDelegateIsNeitherSharedNorObserving)
{
    TempHome home;
    Clients clients;
    RecordingAudioSession session;
    AudioSession::setShared(&session);
    ConsoleCapture console;
    std::optional<AppDelegate> delegate(std::in_place);
    delegate->applicationDidFinishLaunching();
    const PlayerEnvironment* player = &delegate->player();
    EXPECT_EQ(&PlayerEnvironment::shared(), player);
    delegate.reset();
    EXPECT_NE(&PlayerEnvironment::shared(), player);

    // A fresh delegate in the same place would hear whatever the first one still observes.
    delegate.emplace();
    NotificationCenter::defaultCenter().post(ApplicationNotification::willResignActive);
    EXPECT_TRUE(delegate->appOpenAdController().checkDeviceState());
    // Unsets the shared session before `session` goes out of scope.
    AudioSession::setShared(nullptr);
}

// The "threadsafe" style runs the statement in a freshly started child. With the key set to empty,
// launch must end the process with the quoted message.
TEST(AppDelegateDeathTest, StopsAtLaunchWithoutADropboxAppKey)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            qputenv("TUNEVALE_DROPBOX_APP_KEY", "");
            AppDelegate d;
            d.applicationDidFinishLaunching();
        },
        "Dropbox app key is empty");
}

// Each step gives the expected answer, the offers made, and the scheme logged first. The Microsoft
// URL is taken on its first delivery and offered to no one on its second. The Dropbox URL passes
// Microsoft and Google first. The untaken URL is offered to all three both times, so refusals are
// not remembered. A URL with no scheme is logged as "nil".
TEST(RedirectRouter, OffersEachUrlInOrderUntilTakenAndRemembersWhatWasTaken)
{
    const QUrl microsoftUrl("msauth.org.tunevale.app://auth?code=1");
    const QUrl dropboxUrl("db-key://2/token?code=2");
    const QUrl untaken("other://x");
    struct Step {
        QUrl url;
        std::optional<QString> source;
        bool answer;
        QStringList offers;
        QString line;
    };
    const Step steps[] = {
        { microsoftUrl, "com.browser", true, { "microsoft:" + microsoftUrl.toString() + ":com.browser" },
            "msauth.org.tunevale.app" },
        { microsoftUrl, std::nullopt, true, {}, "msauth.org.tunevale.app" },
        { dropboxUrl, std::nullopt, true,
            { "microsoft:" + dropboxUrl.toString() + ":none", "google:" + dropboxUrl.toString(),
                "dropbox:" + dropboxUrl.toString() },
            "db-key" },
        { untaken, std::nullopt, false, { "microsoft:other://x:none", "google:other://x", "dropbox:other://x" },
            "other" },
        { untaken, std::nullopt, false, { "microsoft:other://x:none", "google:other://x", "dropbox:other://x" },
            "other" },
        { QUrl("no-scheme-at-all"), std::nullopt, false,
            { "microsoft:no-scheme-at-all:none", "google:no-scheme-at-all", "dropbox:no-scheme-at-all" }, "nil" },
    };

    Clients clients;
    clients.microsoft.takes = { microsoftUrl };
    clients.dropbox.takes = { dropboxUrl };
    AppDelegate delegate;
    for (const Step& step : steps) {
        ConsoleCapture console;
        clients.microsoft.offers.clear();
        clients.google.offers.clear();
        clients.dropbox.offers.clear();
        // The URL is streamed into the failure message to show which step failed.
        EXPECT_EQ(delegate.routeRedirectURL(step.url, step.source), step.answer) << step.url.toString().toStdString();
        EXPECT_EQ(clients.offers(), step.offers) << step.url.toString().toStdString();
        ASSERT_FALSE(console.lines.isEmpty());
        EXPECT_EQ(console.lines.first(), "[OAuth] handling redirect for scheme: " + step.line);
        for (const QString& line : console.lines)
            EXPECT_FALSE(line.contains("code=")) << "redirects carry sign-in codes: " << line.toStdString();
    }
    // Only the taken URLs are remembered. The untaken and schemeless ones are left out.
    EXPECT_EQ(delegate.handledRedirectURLs(), QSet<QUrl>({ microsoftUrl, dropboxUrl }));
}

// Google takes the URL first, so Dropbox is never offered it and its offers need no clearing. The
// second delivery goes through `applicationOpenURL`, is answered true from memory, and logs the
// scheme followed by the duplicate line.
TEST(RedirectRouter, DuplicateDeliveryIsAnsweredWithoutAnyClient)
{
    Clients clients;
    const QUrl url("com.googleusercontent.apps.1048576-tunevale:/oauth?code=3");
    clients.google.takes = { url };
    AppDelegate delegate;
    ASSERT_TRUE(delegate.routeRedirectURL(url, std::nullopt));
    clients.microsoft.offers.clear();
    clients.google.offers.clear();

    ConsoleCapture console;
    EXPECT_TRUE(delegate.applicationOpenURL(url, { { "sourceApplication", QStringLiteral("browser") } }));
    EXPECT_TRUE(clients.offers().isEmpty());
    EXPECT_EQ(console.lines,
        QStringList({ "[OAuth] handling redirect for scheme: com.googleusercontent.apps.1048576-tunevale",
            "[OAuth] ignoring duplicate delivery of an already-consumed redirect" }));
}

// No client takes these URLs, so each reaches Microsoft. Only a string `sourceApplication` becomes
// the source. The integer 42 and a missing key both come through as "none".
TEST(RedirectRouter, SourceApplicationPassesOnlyWhenItIsText)
{
    Clients clients;
    AppDelegate delegate;
    delegate.applicationOpenURL(QUrl("a:one"), { { "sourceApplication", QStringLiteral("org.browser") } });
    delegate.applicationOpenURL(QUrl("a:two"), { { "sourceApplication", 42 } });
    delegate.applicationOpenURL(QUrl("a:three"), {});
    EXPECT_EQ(clients.microsoft.offers,
        QStringList({ "microsoft:a:one:org.browser", "microsoft:a:two:none", "microsoft:a:three:none" }));
}

// An empty result posts nothing. Success posts the success notification with no object, whether or
// not the client is authorized. Cancel, and an error without a description, post the failure with
// no object. An error with a description posts that description, unless the client is already
// authorized, in which case it is logged and nothing is posted.
TEST(DropboxAuthResult, BecomesOneLoginNotificationOnTheMainThread)
{
    Clients clients;
    struct Case {
        std::optional<DropboxOAuthResult> result;
        bool authorized;
        QStringList posted;
        QStringList lines;
    };
    DropboxOAuthResult success { DropboxOAuthResult::Kind::Success, "token", {}, {} };
    DropboxOAuthResult cancel { DropboxOAuthResult::Kind::Cancel, {}, {}, {} };
    DropboxOAuthResult error { DropboxOAuthResult::Kind::Error, {}, "invalid_scope", QString("Bad scope") };
    DropboxOAuthResult bareError { DropboxOAuthResult::Kind::Error, {}, "server_error", std::nullopt };
    const Case cases[] = {
        { std::nullopt, false, {}, {} },
        { success, false, { "Dropbox_login_success:" }, {} },
        { success, true, { "Dropbox_login_success:" }, {} },
        { cancel, false, { "Dropbox_login_failed:<none>" }, { "[Dropbox] User cancelled OAuth flow." } },
        { error, false, { "Dropbox_login_failed:Bad scope" }, { "[Dropbox] OAuth error invalid_scope: Bad scope" } },
        { bareError, false, { "Dropbox_login_failed:<none>" }, { "[Dropbox] OAuth error server_error: " } },
        { error, true, {},
            { "[Dropbox] OAuth error invalid_scope: Bad scope",
                "[Dropbox] Ignoring OAuth failure — client is already authorized." } },
    };
    for (const Case& c : cases) {
        QStringList posted;
        auto& center = NotificationCenter::defaultCenter();
        const auto record = [&](const Notification& n) {
            posted << n.name + ":"
                    + (n.object.isValid() ? n.object.toString() : (n.name.endsWith("failed") ? "<none>" : ""));
        };
        const auto a = center.addObserver(dropboxLoginSuccessNotification, record);
        const auto b = center.addObserver(dropboxLoginFailedNotification, record);
        clients.dropbox.authorized = c.authorized;
        ConsoleCapture console;

        handleDropboxAuthResult(c.result);
        // Nothing is posted synchronously. The notification arrives only once the event loop runs.
        EXPECT_TRUE(posted.isEmpty()) << "delivered later, on the main queue";
        QCoreApplication::processEvents();

        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(console.lines, c.lines);
        // The observers are removed each round so the next case's notifications are not recorded
        // twice.
        center.removeObserver(a);
        center.removeObserver(b);
    }
}
