/*
 * Drives the app-open ad controller, one interstitial loader and the playback engine through
 * scripted lifecycle cases in virtual time, and compares one trace of everything observable with
 * the trace each case expects. A Case gives the starting "ShowOpenAd" preference, the tracking
 * status, whether a song plays, the test network's outcomes in request order, and a list of Steps.
 * Harness installs a manual clock and scheduler, wires the shared singletons as the launch does,
 * replays each step, and stamps every console line, lifecycle notification, ad change, tracking
 * prompt and playback change with the scheduler's elapsed time. The test builds one Harness per
 * case in turn, so its destructor must put every shared singleton back before the next case
 * starts.
 */
#include "ads/AppOpenAdController.h"
#include "ads/InterstitialAdLoader.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/ads/TrackingManager.h"
#include "platform/core/ApplicationStateMonitor.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/PresentationStack.h"
#include "playback/PlaybackEngine.h"
#include "support/FakeAudioPlayer.h"
#include "support/TempHome.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Outcome = TestAdNetwork::Outcome;
using Tracking = TrackingManager::AuthorizationStatus;

namespace {
// Every scripted network answer arrives this long after its request, which is why loads in the
// traces finish 0.4 s after they start.
constexpr auto latency = 400ms;

// One thing that happens to the running app.
struct Step {
    // The kind picks the field a step reads: State reads state, Wait reads time, AnswerTracking
    // and KeyWindow read yes, and the others carry no data.
    enum class Kind {
        State, // the application's state as Qt reports it
        Wait, // virtual time passes
        CloseAd, // the user closes the full-screen ad on screen
        AnswerTracking, // the user answers the tracking prompt
        KeyWindow, // the app's window becomes key or stops being key
        ShowOpenAdSet, // the launch tasks set "ShowOpenAd"
        LoadInterstitial, // a screen's interstitial loader loads
        ShowInterstitial, // ... and asks to show
        Flags, // the app-open flags, written into the trace
    };
    Kind kind;
    // The helpers below fill these fields by position, so their order (kind, state, time, yes)
    // must not change.
    Qt::ApplicationState state = Qt::ApplicationActive;
    std::chrono::milliseconds time {};
    bool yes = false;
};

Step to(Qt::ApplicationState state)
{
    return { Step::Kind::State, state };
}
Step wait(std::chrono::milliseconds time)
{
    return { Step::Kind::Wait, {}, time };
}
Step answerTracking(bool allow)
{
    return { Step::Kind::AnswerTracking, {}, {}, allow };
}
Step keyWindow(bool isKey)
{
    return { Step::Kind::KeyWindow, {}, {}, isKey };
}
// Steps that need no data are shared constants.
const Step closeAd { Step::Kind::CloseAd };
const Step setShowOpenAd { Step::Kind::ShowOpenAdSet };
const Step loadInterstitial { Step::Kind::LoadInterstitial };
const Step showInterstitial { Step::Kind::ShowInterstitial };
const Step flags { Step::Kind::Flags };

// Lifecycle sequences from an active app.
const QList<Step> blip { to(Qt::ApplicationInactive), to(Qt::ApplicationActive) };
// Starting from an active app, this yields only "willResignActive" in the traces.
const QList<Step> toBackground { to(Qt::ApplicationInactive), to(Qt::ApplicationHidden) };
// These are the same states as blip, but after toBackground the traces show "willEnterForeground"
// before "didBecomeActive".
const QList<Step> toFront { to(Qt::ApplicationInactive), to(Qt::ApplicationActive) };

// When tracking is other than NotDetermined, the harness answers the prompt before tracing starts,
// so only undetermined cases show a prompt in their trace.
struct Case {
    const char* name;
    bool showOpenAd;
    Tracking tracking;
    bool playing;
    QList<Outcome> network;
    QList<Step> steps;
    // Console lines, lifecycle notifications, ads shown and closed, tracking prompts, playback
    // paused and resumed, and flags, each after the virtual time it happened at.
    QStringList trace;
};

// The app-open ad with its lifecycle observers and the playback engine, wired as the launch wires
// them, a window with a root screen, a song that may be playing, one screen's interstitial loader,
// and everything traced in virtual time.
class Harness {
public:
    // The clock and scheduler are installed first so the network latency, the controller and the
    // engine all run on virtual time from the start.
    explicit Harness(const Case& c)
    {
        Clock::setShared(&clock);
        Scheduler::setShared(&scheduler);
        TestAdNetwork::shared().reset();
        TestAdNetwork::shared().setLatency(latency);
        TestAdNetwork::shared().script(c.network);
        UserDefaults::standard().removeObject(QStringLiteral("ShowOpenAd"));
        if (c.showOpenAd)
            UserDefaults::standard().setValue(QStringLiteral("ShowOpenAd"), true);
        UserDefaults::standard().removeObject(QStringLiteral("TunevaleTrackingAuthorizationStatus"));
        // Requesting and answering here, before the prompt signal is connected and the console
        // sink is set, stores the status without putting a prompt into the trace.
        if (c.tracking != Tracking::NotDetermined) {
            TrackingManager::shared().requestTrackingAuthorization([](Tracking) {});
            TrackingManager::shared().answerPrompt(c.tracking == Tracking::Authorized);
        }
        // The window is registered and made key before the controller exists; cases that need no
        // key window turn it off with their first step.
        PresentationStack::shared().addWindow(&window, &rootScreen);
        PresentationStack::shared().setWindowKey(&window, true);

        ads.emplace();
        // As the launch installs them.
        FullScreenAdPlayback::app() = {
            [this](const FullScreenAd* ad) { engine.pauseForFullScreenAd(ad); },
            [this](const FullScreenAd* ad) { engine.resumeAfterFullScreenAd(ad); },
        };
        // Only these cases queue a song, and only their traces have "paused" and "resumed" lines.
        if (c.playing) {
            engine.replaceQueue({ songInfoModel::init(QStringLiteral("/music/song.mp3")) }, QStringLiteral("Songs"), 0);
            engine.startGettingDownloadSongInformation(0);
        }
        interstitials.emplace();

        auto& center = NotificationCenter::defaultCenter();
        // Each observer logs the notification's name before calling the controller's handler
        // through the member pointer, so the name precedes any console lines the handler prints;
        // the ids are kept for removal in the destructor.
        const auto lifecycle = [&](const QString& name, void (AppOpenAdController::*handler)(), const char* shown) {
            observers << center.addObserver(name, [this, handler, shown](const Notification&) {
                log(QString::fromLatin1(shown));
                ((*ads).*handler)();
            });
        };
        lifecycle(ApplicationNotification::willResignActive, &AppOpenAdController::handleWillResignActive,
            "willResignActive");
        lifecycle(ApplicationNotification::willEnterForeground, &AppOpenAdController::handleWillEnterForeground,
            "willEnterForeground");
        lifecycle(
            ApplicationNotification::didBecomeActive, &AppOpenAdController::handleDidBecomeActive, "didBecomeActive");
        // The trace records whether the engine is playing at the moment it emits this signal, as
        // "resumed" or "paused".
        QObject::connect(&engine, &PlaybackEngine::updateDownloadPlaybackTime, &context,
            [this] { log(engine.isPlaying() ? "resumed" : "paused"); });
        QObject::connect(
            &FullScreenAdPresenter::shared(), &FullScreenAdPresenter::presentedAdChanged, &context, [this] {
                // A non-null ad logs its format name, as in "ad shown: App open" or "ad shown:
                // Interstitial"; null logs "ad closed".
                const FullScreenAd* ad = FullScreenAdPresenter::shared().presentedAd();
                log(ad ? "ad shown: " + ad->formatName() : QStringLiteral("ad closed"));
            });
        // The tracking prompt is a system alert, wired to the lifecycle as the app wires it.
        QObject::connect(&TrackingManager::shared(), &TrackingManager::promptVisibleChanged, &context, [this] {
            // Telling the monitor an alert is shown is what gives "willResignActive" after
            // "tracking prompt" and "didBecomeActive" after "tracking answered" in the expected
            // traces.
            const bool visible = TrackingManager::shared().promptVisible();
            log(visible ? "tracking prompt" : "tracking answered");
            monitor.setSystemAlertShown(visible);
        });
        // The sink is set last, so nothing the controller prints during setup reaches the trace.
        Console::setSink([this](const QString& line) { log(line); });
    }

    // Teardown runs roughly in reverse: the sink goes first so teardown output is not traced, any
    // ad still on screen is dismissed, an open prompt is answered, observers are removed, the
    // loader and controller are destroyed before the playback hooks are cleared, and the scheduler
    // and clock are unset last.
    ~Harness()
    {
        Console::setSink(nullptr);
        FullScreenAdPresenter::shared().dismiss();
        TrackingManager::shared().answerPrompt(false);
        for (const auto id : observers)
            NotificationCenter::defaultCenter().removeObserver(id);
        interstitials.reset();
        ads.reset();
        FullScreenAdPlayback::app() = {};
        PresentationStack::shared().removeWindow(&window);
        TestAdNetwork::shared().reset();
        Scheduler::setShared(nullptr);
        Clock::setShared(nullptr);
    }

    // Each step maps to exactly one call on the monitor, scheduler, presenter, tracking manager,
    // presentation stack, preferences or loader.
    void run(const Step& step)
    {
        switch (step.kind) {
        case Step::Kind::State:
            monitor.setApplicationState(step.state);
            break;
        case Step::Kind::Wait:
            // Work due within the span runs during the advance, so trace lines can carry times
            // between the wait's start and end, such as a load finishing at 0.4 s.
            scheduler.advance(step.time);
            break;
        case Step::Kind::CloseAd:
            FullScreenAdPresenter::shared().dismiss();
            break;
        case Step::Kind::AnswerTracking:
            TrackingManager::shared().answerPrompt(step.yes);
            break;
        case Step::Kind::KeyWindow:
            PresentationStack::shared().setWindowKey(&window, step.yes);
            break;
        case Step::Kind::ShowOpenAdSet:
            UserDefaults::standard().setValue(QStringLiteral("ShowOpenAd"), true);
            break;
        case Step::Kind::LoadInterstitial:
            interstitials->loadInterstitial();
            break;
        case Step::Kind::ShowInterstitial:
            interstitials->showInterstitialIfReady();
            break;
        case Step::Kind::Flags:
            logFlags();
            break;
        }
    }

    // Names are written in the array's fixed order, joined by spaces, and only when their flag
    // holds; no flags gives "flags: " as the first case expects.
    void logFlags()
    {
        QStringList set;
        const std::pair<const char*, bool> all[] = {
            { "checkDeviceState", ads->checkDeviceState() },
            { "waitStarted", ads->hasStartedLaunchAdWait() },
            { "waitPending", ads->isLaunchAdPending() },
            { "loading", ads->isLoadingAd() },
            { "showing", ads->isShowingAd() },
            { "held", ads->appOpenAd() != nullptr },
            { "playing", engine.avPlayer() && engine.avPlayer()->isPlaying() },
        };
        for (const auto& [name, value] : all) {
            if (value)
                set << QString::fromLatin1(name);
        }
        log("flags: " + set.join(' '));
    }

    QStringList trace;

private:
    void log(const QString& what)
    {
        // Elapsed milliseconds are printed as seconds in 'g' form with up to 12 significant
        // digits, so 14400399 ms prints "14400.399" and 3610000 ms prints "3610", which is the
        // form the times given to at() must take.
        trace << QString::number(double(scheduler.elapsed().count()) / 1000.0, 'g', 12) + "s " + what;
    }

    TempHome home;
    ManualClock clock;
    // Members are built in declaration order, so the clock exists before the scheduler that holds
    // its address.
    ManualScheduler scheduler { &clock };
    QWindow window;
    QObject rootScreen;
    QObject context;
    ApplicationStateMonitor monitor;
    FakeAudioPlayers players;
    // Now Playing's artwork never loads here.
    PlaybackEngine engine { [](const std::function<void()>&) {} };
    // The controller and loader sit in optionals so the constructor can create them at set points
    // in the wiring and the destructor can destroy them before the hooks and window go.
    std::optional<AppOpenAdController> ads;
    std::optional<InterstitialAdLoader> interstitials;
    QList<NotificationCenter::ObserverId> observers;
};

// The controller's console lines, as the expected traces quote them.
const QString notReady = QStringLiteral("The app open ad is not ready yet.");
const QString startLoading = QStringLiteral("Start loading ad.");
const QString loaded = QStringLiteral("Loading Succeeded.");
const QString willShow = QStringLiteral("Will show ad.");
const QString dismissed = QStringLiteral("App open ad dismissed.");
const QString overAnotherAd
    = QStringLiteral("App open ad failed to present with error: Another full-screen ad is being presented.");

// Uses the same "<seconds>s <line>" form as log, so each time string must be written as log prints
// it, without trailing zeros.
QStringList at(const char* time, const QStringList& what)
{
    QStringList lines;
    for (const QString& line : what)
        lines << QString::fromLatin1(time) + "s " + line;
    return lines;
}

// An activation that loads an ad and shows it when it arrives, 0.4 s later.
QStringList loadsAndShows(const char* time, const char* arrival)
{
    // The activation prints notReady and startLoading; on arrival the trace shows the load, two
    // willShow lines, then the ad on screen.
    return at(time, { notReady, startLoading }) + at(arrival, { loaded, willShow, willShow, "ad shown: App open" });
}

// Times add up from the steps; in the millisecond-short case the ad loads at 0.4 s, the app leaves
// at 1 s, then waits 4 h − 0.601 s, so it returns at 14400.399 s with an ad 4 h − 1 ms old, which
// still shows; one millisecond later, in the next case, the ad is exactly four hours old, so a new
// load starts at 14400.4 s and shows at 14400.8 s.
const Case cases[] = {
    { "first launch before \"ShowOpenAd\" is set: no ad, no wait, the tracking prompt asks once", false,
        Tracking::NotDetermined, false, { Outcome::Fill },
        { to(Qt::ApplicationActive), wait(1s), answerTracking(true), wait(10s) },
        at("0", { "didBecomeActive" })
            + at("1", { "tracking prompt", "willResignActive", "tracking answered", "didBecomeActive" })
            + at("11", { "flags: " }) },
    { "launch: the ad shows at once over the music, the wait ends with its dismissal; a blip then shows no ad "
      "and asks for tracking",
        true, Tracking::NotDetermined, true, { Outcome::Fill },
        QList<Step> { to(Qt::ApplicationActive), wait(2s), flags, closeAd, flags } + blip
            + QList<Step> { wait(1s), answerTracking(false), wait(10s) },
        at("0", { "didBecomeActive", notReady, startLoading })
            + at("0.4", { loaded, willShow, willShow, "paused", "ad shown: App open" })
            + at("2",
                { "flags: checkDeviceState waitStarted waitPending showing held", "ad closed", dismissed, "resumed",
                    "flags: checkDeviceState waitStarted playing", "willResignActive", "didBecomeActive" })
            + at("3", { "tracking prompt", "willResignActive", "tracking answered", "didBecomeActive" })
            + at("13", { "flags: waitStarted playing" }) },
    { "an activation while the launch load is in flight starts no second load", true, Tracking::Denied, false,
        { Outcome::Fill },
        QList<Step> { to(Qt::ApplicationActive), wait(100ms) } + toBackground + toFront
            + QList<Step> { wait(1s), closeAd },
        at("0", { "didBecomeActive", notReady, startLoading })
            + at("0.1", { "willResignActive", "willEnterForeground", "didBecomeActive", notReady })
            + at("0.4", { loaded, willShow, willShow, "ad shown: App open" })
            + at("1.1", { "ad closed", dismissed, "flags: checkDeviceState waitStarted" }) },
    { "an ad loaded without a window waits for the next return, fresh an hour later", true, Tracking::Denied, true,
        { Outcome::Fill },
        QList<Step> { keyWindow(false), to(Qt::ApplicationActive), wait(10s), flags, keyWindow(true) } + toBackground
            + QList<Step> { wait(1h) } + toFront + QList<Step> { closeAd },
        at("0", { "didBecomeActive", startLoading }) + at("0.4", { loaded })
            + at("10", { "flags: checkDeviceState waitStarted held playing", "willResignActive" })
            + at("3610",
                { "willEnterForeground", "didBecomeActive", willShow, "paused", "ad shown: App open", "ad closed",
                    dismissed, "resumed", "flags: checkDeviceState waitStarted playing" }) },
    { "a held ad is still fresh a millisecond short of four hours", true, Tracking::Denied, false, { Outcome::Fill },
        QList<Step> { keyWindow(false), to(Qt::ApplicationActive), wait(1s), keyWindow(true) } + toBackground
            + QList<Step> { wait(4h - 600ms - 1ms) } + toFront + QList<Step> { closeAd },
        at("0", { "didBecomeActive", startLoading }) + at("0.4", { loaded }) + at("1", { "willResignActive" })
            + at("14400.399",
                { "willEnterForeground", "didBecomeActive", willShow, "ad shown: App open", "ad closed", dismissed,
                    "flags: checkDeviceState waitStarted" }) },
    { "a held ad four hours old is not shown: a new one loads and shows", true, Tracking::Denied, false,
        { Outcome::Fill },
        QList<Step> { keyWindow(false), to(Qt::ApplicationActive), wait(1s), keyWindow(true) } + toBackground
            + QList<Step> { wait(4h - 600ms) } + toFront + QList<Step> { wait(1s), closeAd },
        at("0", { "didBecomeActive", startLoading }) + at("0.4", { loaded }) + at("1", { "willResignActive" })
            + at("14400.4", { "willEnterForeground", "didBecomeActive" }) + loadsAndShows("14400.4", "14400.8")
            + at("14401.4", { "ad closed", dismissed, "flags: checkDeviceState waitStarted" }) },
    { "no ad: the failed load ends the wait so the prompt asks; the next return loads again", true,
        Tracking::NotDetermined, false, { Outcome::Fail, Outcome::Fill },
        QList<Step> { to(Qt::ApplicationActive), wait(1s), answerTracking(true), flags } + toBackground
            + QList<Step> { wait(1min) } + toFront + QList<Step> { wait(1s), closeAd },
        at("0", { "didBecomeActive", notReady, startLoading })
            + at("0.4", { "App open ad failed to load with error: No fill." })
            + at("1",
                { "tracking prompt", "willResignActive", "tracking answered", "didBecomeActive", "flags: waitStarted",
                    "willResignActive" })
            + at("61", { "willEnterForeground", "didBecomeActive" }) + loadsAndShows("61", "61.4")
            + at("62", { "ad closed", dismissed, "flags: checkDeviceState waitStarted" }) },
    { "the launch wait ends by its timer after 6 s: the prompt is held back until then", true, Tracking::NotDetermined,
        false, { Outcome::Hang },
        QList<Step> { to(Qt::ApplicationActive), wait(4900ms) } + blip + QList<Step> { wait(200ms) } + blip
            + QList<Step> { wait(2s), answerTracking(true) },
        at("0", { "didBecomeActive", notReady, startLoading }) + at("4.9", { "willResignActive", "didBecomeActive" })
            + at("5.1", { "willResignActive", "didBecomeActive" })
            + at("6.1", { "tracking prompt", "willResignActive" })
            + at("7.1", { "tracking answered", "didBecomeActive", "flags: waitStarted loading" }) },
    { "the launch wait runs once per process: a later return's load does not hold the prompt back", true,
        Tracking::NotDetermined, false, { Outcome::Fill, Outcome::Hang },
        QList<Step> { to(Qt::ApplicationActive), wait(1s), closeAd } + toBackground + QList<Step> { wait(1s) } + toFront
            + QList<Step> { wait(1s), answerTracking(true) },
        at("0", { "didBecomeActive", notReady, startLoading })
            + at("0.4", { loaded, willShow, willShow, "ad shown: App open" })
            + at("1", { "ad closed", dismissed, "willResignActive" })
            + at("2", { "willEnterForeground", "didBecomeActive", notReady, startLoading })
            + at("3",
                { "tracking prompt", "willResignActive", "tracking answered", "didBecomeActive",
                    "flags: waitStarted loading" }) },
    { "the wait's timer firing during the ad leaves it pending until the dismissal; a return meanwhile changes "
      "nothing",
        true, Tracking::NotDetermined, true, { Outcome::Fill },
        QList<Step> { to(Qt::ApplicationActive), wait(2s) } + toBackground + QList<Step> { wait(1s) } + toFront
            + QList<Step> { wait(5s), flags, closeAd, flags, wait(10s) },
        at("0", { "didBecomeActive", notReady, startLoading })
            + at("0.4", { loaded, willShow, willShow, "paused", "ad shown: App open" })
            + at("2", { "willResignActive" })
            + at("3", { "willEnterForeground", "didBecomeActive", "The app open ad is already showing." })
            + at("8",
                { "flags: checkDeviceState waitStarted waitPending showing held", "ad closed", dismissed, "resumed",
                    "flags: checkDeviceState waitStarted playing" })
            + at("18", { "flags: checkDeviceState waitStarted playing" }) },
    { "an interstitial asked for over the app-open ad cannot resume the music under it", true, Tracking::Denied, true,
        { Outcome::Fill },
        { loadInterstitial, to(Qt::ApplicationActive), wait(1s), showInterstitial, wait(1s), flags, closeAd },
        at("0", { "didBecomeActive", notReady, startLoading })
            + at("0.4", { loaded, willShow, willShow, "paused", "ad shown: App open" })
            + at("2",
                { "flags: checkDeviceState waitStarted waitPending showing held", "ad closed", dismissed, "resumed",
                    "flags: checkDeviceState waitStarted playing" }) },
    { "an app-open ad over an interstitial fails, reloads once per activation, and the music waits for the "
      "interstitial",
        false, Tracking::Denied, true, { Outcome::Fill },
        QList<Step> { to(Qt::ApplicationActive), setShowOpenAd, loadInterstitial, wait(400ms), showInterstitial }
            + toBackground + QList<Step> { wait(1s) } + toFront + QList<Step> { wait(2s) } + toBackground + toFront
            + QList<Step> { wait(2s), closeAd, wait(1s) } + toBackground + toFront + QList<Step> { wait(1s), closeAd },
        at("0", { "didBecomeActive" }) + at("0.4", { "paused", "ad shown: Interstitial", "willResignActive" })
            + at("1.4", { "willEnterForeground", "didBecomeActive", notReady, startLoading })
            + at("1.8", { loaded, willShow, willShow, overAnotherAd, startLoading })
            + at("2.2", { loaded, willShow, willShow, overAnotherAd })
            + at("3.4", { "willResignActive", "willEnterForeground", "didBecomeActive", notReady, startLoading })
            + at("3.8", { loaded, willShow, willShow, overAnotherAd, startLoading })
            + at("4.2", { loaded, willShow, willShow, overAnotherAd }) + at("5.4", { "ad closed", "resumed" })
            + at("6.4", { "willResignActive", "willEnterForeground", "didBecomeActive" })
            + at("6.4", { notReady, startLoading })
            + at("6.8", { loaded, willShow, willShow, "paused", "ad shown: App open" })
            + at("7.4", { "ad closed", dismissed, "resumed", "flags: checkDeviceState waitStarted playing" }) },
};
} // namespace

TEST(AppOpenAd, LifecycleAdOutcomesAndTimeDecideWhatTheUserSeesAndHears)
{
    // The first State step must change the application's state for its notifications to appear, so
    // no case may begin with the app already active.
    ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive) << "each case starts the app itself";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh harness, destroyed at the end of its iteration before the next
        // one is built.
        Harness app(c);
        for (const Step& step : c.steps)
            app.run(step);
        // A final flags line closes every run, which is why each expected trace ends with one.
        app.logFlags();
        EXPECT_EQ(app.trace, c.trace);
    }
}
