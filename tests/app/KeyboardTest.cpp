/*
 * Two table-driven tests press keys on the real app window and check what each key did.
 * KeyboardApp starts past onboarding, answers the tracking and consent prompts, plays a song,
 * pauses it and closes the player; the rows then run in order on that one app, each preparing its
 * screen with `show`, pressing its keys and checking `happened`. Rows rely on the state earlier
 * ones leave, such as the search field's focus or the open player, so reordering them changes what
 * is tested. The first-launch steps do the same from a fresh app, and stop at the first step that
 * fails. After each change the helpers call `pass` with a fixed duration before reading state.
 */
#include "app/AppWindow.h"
#include "app/RootTabViewModel.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/TrackingManager.h"
#include "platform/audio/MediaLibraryAuthorization.h"
#include "platform/core/UserDefaults.h"
#include "playback/PlayerEnvironment.h"
#include "support/VisualChild.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {
using Tracking = TrackingManager::AuthorizationStatus;
using Library = MediaLibraryAuthorization::AuthorizationStatus;

PlayerEnvironment& player()
{
    return PlayerEnvironment::shared();
}

// The app past its first launch, on the Songs tab, with a song paused and the player closed.
class KeyboardApp : public AppWindow {
public:
    // The onboarding flag is set before the first pass so the app opens on the tabs; the song is
    // played and then toggled, leaving it paused for the Space rows.
    KeyboardApp()
    {
        UserDefaults::standard().setValue(QStringLiteral("hasSeenOnboarding"), true);
        pass(1s);
        TrackingManager::shared().answerPrompt(false);
        ConsentInformation::shared().answerForm(true);
        frame = item(QStringLiteral("RootTabView"))->property("frame").value<RootTabViewModel*>();
        playSong();
        player().togglePlayPause();
        closePlayer();
    }

    void closePlayer()
    {
        player().setIsPlayerPresented(false);
        pass(600ms);
    }
    void openPlayer()
    {
        player().setIsPlayerPresented(true);
        pass(600ms);
    }
    void showTab(RootTabViewModel::Tab tab)
    {
        frame->setSelectedTab(tab);
        pass(300ms);
    }
    void press(QKeyCombination key)
    {
        // keyClick takes the key and its modifiers apart, so Ctrl+F arrives as F with Control
        // held.
        QTest::keyClick(&window(), key.key(), key.keyboardModifiers());
        pass(400ms);
    }
    // Tab until `name` has the focus; false when the focus went round without reaching it.
    bool tabTo(const QString& name)
    {
        // Bounded at 100 presses so a name that Tab never reaches returns false instead of looping
        // for ever.
        for (int presses = 0; presses < 100; ++presses) {
            if (QQuickItem* focused = window().activeFocusItem(); focused && focused->objectName() == name)
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }
    [[nodiscard]] QQuickItem* focused() const { return window().activeFocusItem(); }
    // The focus is on a control inside `screen`, ringed.
    [[nodiscard]] bool ringedInside(const QString& screen) const
    {
        // Ringed means the focus is inside `screen` and its "focusRing" child is visible, not
        // merely present; the checks run in an order that never touches a null item.
        QQuickItem* within = item(screen);
        QQuickItem* control = focused();
        QQuickItem* ring = control ? visualChild(control, QStringLiteral("focusRing")) : nullptr;
        return within && control && within->isAncestorOf(control) && ring && ring->isVisible();
    }
    [[nodiscard]] QQuickItem* searchInput() const { return item(QStringLiteral("searchInput")); }

    RootTabViewModel* frame = nullptr;
};

// One row: the key as written for the trace, the screen in front, the expected effect, the keys
// pressed, how to bring that screen up, and how to tell the effect happened.
struct Row {
    const char* key;
    const char* screen;
    const char* effect;
    QList<QKeyCombination> keys;
    std::function<void(KeyboardApp&)> show;
    std::function<bool(KeyboardApp&)> happened;
};

// The rows run top to bottom on one KeyboardApp: the Space rows toggle the song that earlier rows
// left playing or paused, and the search rows use the focus the row before them left.
const Row rows[] = {
    { "Return", "the \"Player is not running.\" alert", "presses OK: the alert closes", { Qt::Key_Return },
        [](KeyboardApp& app) {
            app.frame->setShowPlayerUnavailableAlert(true);
            app.pass(400ms);
        },
        [](KeyboardApp& app) {
            // The alert counts as closed only when the model's flag is off and its OK button is
            // gone from the scene.
            return !app.frame->showPlayerUnavailableAlert() && !app.item(QStringLiteral("alertButton_OK"));
        } },
    { "Escape", "the music library prompt", "presses \"Don’t Allow\"", { Qt::Key_Escape },
        [](KeyboardApp& app) {
            // The status is ignored; the request only serves to put the prompt on screen.
            MediaLibraryAuthorization::shared().requestAuthorization([](Library) {});
            app.pass(400ms);
        },
        [](KeyboardApp&) {
            return MediaLibraryAuthorization::shared().authorizationStatus() == Library::denied
                && !MediaLibraryAuthorization::shared().promptVisible();
        } },
    { "Tab, Return", "the tracking prompt", "moves the focus from its first button to \"Allow\" and presses it",
        { Qt::Key_Tab, Qt::Key_Return },
        [](KeyboardApp& app) {
            // The constructor already answered the tracking prompt; the key is removed before
            // asking again, and the row expects this new prompt's Allow to take effect.
            UserDefaults::standard().removeObject(QStringLiteral("TunevaleTrackingAuthorizationStatus"));
            TrackingManager::shared().requestTrackingAuthorization([](Tracking) {});
            app.pass(400ms);
        },
        [](KeyboardApp&) { return TrackingManager::shared().trackingAuthorizationStatus() == Tracking::Authorized; } },
    { "Space", "the Songs tab", "plays the paused song", { Qt::Key_Space },
        [](KeyboardApp& app) { app.showTab(RootTabViewModel::Tab::Songs); },
        [](KeyboardApp&) { return player().isPlaying(); } },
    { "Space", "the player", "pauses the song", { Qt::Key_Space }, [](KeyboardApp& app) { app.openPlayer(); },
        [](KeyboardApp&) { return !player().isPlaying(); } },
    { "Space", "the Import tab", "nothing: no song list there", { Qt::Key_Space },
        [](KeyboardApp& app) {
            // The player is closed first so Space reaches the Import tab, which is
            // RootTabViewModel::Tab::Cloud, and the song paused by the previous row must stay
            // paused.
            app.closePlayer();
            app.showTab(RootTabViewModel::Tab::Cloud);
        },
        [](KeyboardApp&) { return !player().isPlaying(); } },
    { "Ctrl+F", "the Songs tab", "puts the focus in the search field", { Qt::ControlModifier | Qt::Key_F },
        [](KeyboardApp& app) { app.showTab(RootTabViewModel::Tab::Songs); },
        [](KeyboardApp& app) { return app.searchInput() && app.searchInput()->hasActiveFocus(); } },
    { "Space", "the Songs tab while typing a search", "types a space and plays nothing", { Qt::Key_Space },
        [](KeyboardApp&) {},
        [](KeyboardApp& app) {
            // The search field has the focus from the Ctrl+F row before, so Space must become
            // text, not playback.
            return app.searchInput()->property("text").toString() == QStringLiteral(" ") && !player().isPlaying();
        } },
    { "Ctrl+F", "the player over the Songs tab", "nothing: the search field lies under the player",
        { Qt::ControlModifier | Qt::Key_F },
        [](KeyboardApp& app) {
            // The focus leaves the search field before the player opens, so the check shows Ctrl+F
            // did not bring it back.
            app.window().contentItem()->forceActiveFocus();
            app.openPlayer();
        },
        [](KeyboardApp& app) { return !app.searchInput() || !app.searchInput()->hasActiveFocus(); } },
    { "Tab, 20 times", "the player", "goes round the player's controls, ringed, never to the tabs beneath",
        QList<QKeyCombination>(20, Qt::Key_Tab), [](KeyboardApp&) {},
        [](KeyboardApp& app) { return app.ringedInside(QStringLiteral("PlayerView")); } },
    { "Return", "the tab bar's Import, reached by Tab", "shows the Import tab", { Qt::Key_Return },
        [](KeyboardApp& app) {
            // The player is still open from the two rows before; it is closed and Songs shown so
            // Tab can reach the tab bar.
            app.closePlayer();
            app.showTab(RootTabViewModel::Tab::Songs);
            // EXPECT inside `show` reports a Tab that never got there, but the row still presses
            // its keys.
            EXPECT_TRUE(app.tabTo(QStringLiteral("cloudTabItem")));
        },
        [](KeyboardApp& app) { return app.frame->selectedTab() == RootTabViewModel::Tab::Cloud; } },
    { "Space", "the Import hub's WiFi Transfer card, reached by Tab", "presses it: the transfer screen opens",
        { Qt::Key_Space }, [](KeyboardApp& app) { EXPECT_TRUE(app.tabTo(QStringLiteral("wifiTransferCard"))); },
        [](KeyboardApp& app) { return app.item(QStringLiteral("TransferView")) != nullptr; } },
};
} // namespace

namespace {
struct Step {
    const char* keys;
    const char* outcome;
    std::function<void(AppWindow&)> press;
    std::function<bool(AppWindow&)> happened;
};

// Waits 600 ms after each key, longer than KeyboardApp::press, before the next key or check.
void press(AppWindow& app, QKeyCombination key)
{
    QTest::keyClick(&app.window(), key.key(), key.keyboardModifiers());
    app.pass(600ms);
}

// Presses Tab until `name` has the focus, then Return; nothing when Tab never reaches it.
void tabToAndPress(AppWindow& app, const QString& name)
{
    // Gives up silently after 60 presses; the step's own check then fails.
    for (int presses = 0; presses < 60; ++presses) {
        if (QQuickItem* focused = app.window().activeFocusItem(); focused && focused->objectName() == name) {
            press(app, Qt::Key_Return);
            return;
        }
        press(app, Qt::Key_Tab);
    }
}

// True only when `name` holds the focus and its focus ring shows.
bool ringed(AppWindow& app, const QString& name)
{
    QQuickItem* focused = app.window().activeFocusItem();
    QQuickItem* ring = focused ? visualChild(focused, QStringLiteral("focusRing")) : nullptr;
    return focused && focused->objectName() == name && ring && ring->isVisible();
}

// The steps run in order from a fresh app, each starting where the one before left the focus.
const Step firstLaunch[] = {
    { "nothing", "the tracking prompt opens with the keyboard on its first answer", [](AppWindow&) {},
        [](AppWindow& app) { return ringed(app, QStringLiteral("alertButton_Ask App Not to Track")); } },
    { "Return", "the prompt is answered", [](AppWindow& app) { press(app, Qt::Key_Return); },
        [](AppWindow&) {
            return TrackingManager::shared().trackingAuthorizationStatus() == Tracking::Denied
                && !TrackingManager::shared().promptVisible();
        } },
    { "Tab to Next, Return three times", "the last onboarding page, the keyboard on Get Started",
        [](AppWindow& app) {
            // tabToAndPress presses Return on Next, the first of the three; the two more presses
            // rely on the focus staying on the page's button as it becomes Get Started.
            tabToAndPress(app, QStringLiteral("nextButton"));
            press(app, Qt::Key_Return);
            press(app, Qt::Key_Return);
            app.pass(1s);
        },
        [](AppWindow& app) { return ringed(app, QStringLiteral("getStartedButton")); } },
    { "Return", "the onboarding is done and the consent form opens with the keyboard on Consent",
        [](AppWindow& app) {
            press(app, Qt::Key_Return);
            app.pass(1s);
        },
        [](AppWindow& app) {
            return UserDefaults::standard().boolForKey(QStringLiteral("hasSeenOnboarding"))
                && ConsentInformation::shared().formVisible() && ringed(app, QStringLiteral("consentButton"));
        } },
    { "Return", "consents: the Songs tab is in front", [](AppWindow& app) { press(app, Qt::Key_Return); },
        [](AppWindow& app) {
            QQuickItem* frame = app.item(QStringLiteral("RootTabView"));
            return !ConsentInformation::shared().formVisible() && ConsentInformation::shared().canRequestAds() && frame
                && frame->property("frame").value<RootTabViewModel*>()->selectedTab() == RootTabViewModel::Tab::Songs;
        } },
    { "Tab to Playlists, Return, Tab to +, Return", "the playlist form opens with the keyboard in its name",
        [](AppWindow& app) {
            tabToAndPress(app, QStringLiteral("playlistsTabItem"));
            tabToAndPress(app, QStringLiteral("createButton"));
            app.pass(1s);
        },
        [](AppWindow& app) {
            QQuickItem* focused = app.window().activeFocusItem();
            return focused && focused->objectName() == QStringLiteral("playlistName");
        } },
    { "Road, Tab to Save, Return", "the playlist is made",
        [](AppWindow& app) {
            // The letters go straight to the focused name field with no click, proving the form
            // gave it the focus as it opened.
            for (const char letter : { 'R', 'o', 'a', 'd' })
                QTest::keyClick(&app.window(), letter);
            app.pass(400ms);
            tabToAndPress(app, QStringLiteral("formSave"));
            app.pass(1s);
        },
        [](AppWindow& app) { return app.item(QStringLiteral("playlistRow_Road")) != nullptr; } },
};
} // namespace

// A first launch by the keyboard alone: each prompt and form takes the keyboard as it opens, the
// focus goes on from Next to Get Started, and a playlist is made from its name typed at once.
TEST(Keyboard, AFirstLaunchByKeyboardReachesSongsAndMakesAPlaylist)
{
    AppWindow app;
    app.pass(1s);
    // The tracking prompt must already be showing, as the first step presses nothing.
    ASSERT_TRUE(TrackingManager::shared().promptVisible());
    for (const Step& step : firstLaunch) {
        SCOPED_TRACE(std::string(step.keys) + ": " + step.outcome);
        step.press(app);
        // ASSERT stops at the first failed step, since each later step needs the screen this one
        // left.
        ASSERT_TRUE(step.happened(app));
    }
}

// What each key does on each screen, in the order a user might press them.
TEST(Keyboard, KeysDoWhatTheScreenInFrontOffers)
{
    KeyboardApp app;
    // The constructor reads `frame` from RootTabView; the rows use it to switch tabs and read the
    // selected tab.
    ASSERT_TRUE(app.frame);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + ", " + row.screen + ": " + row.effect);
        row.show(app);
        for (const QKeyCombination key : row.keys)
            app.press(key);
        // EXPECT lets the remaining rows run after one fails, though they may then start from an
        // unexpected screen.
        EXPECT_TRUE(row.happened(app));
    }
}
