#include "app/AppWindow.h"
#include "app/RootTabViewModel.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/TrackingManager.h"
#include "platform/audio/MediaLibraryAuthorization.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/WindowPlacement.h"
#include "ui/LineBalance.h"

#include <QQuickItem>
#include <QSize>

#include <algorithm>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// The window a 1366 x 768 laptop at 2x opens: its 683 x 384 points, less the title bar, are
// shorter than the app's minimum size.
const QSize smallLaptopAt2x = WindowPlacement::geometryFor(QRect(0, 0, 683, 384), std::nullopt,
    TunevaleApp::minimumWindowSize, TunevaleApp::phoneWindowSize, WindowPlacement::likelyFrame(2))
                                  .size();

// The smallest window, a short landscape one, a phone's and a small laptop's at 2x.
const QSize sizes[] = { TunevaleApp::minimumWindowSize, { 640, TunevaleApp::minimumWindowSize.height() },
    TunevaleApp::phoneWindowSize, smallLaptopAt2x };

std::string text(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

using Items = QList<std::pair<QString, QQuickItem*>>;

// The visible items of those names among the visual descendants of `within`.
Items named(const AppWindow& app, const QStringList& names, QQuickItem* within = nullptr)
{
    Items items;
    for (const QString& name : names)
        items.append({ name, app.item(name, within) });
    return items;
}

// Each item shows inside the window and overlaps none of the others.
void expectLaidOut(const AppWindow& app, const Items& items)
{
    const QRectF window(QPointF(0, 0), app.window().size());
    QList<std::pair<QString, QRectF>> drawn;
    for (const auto& [name, item] : items) {
        if (!item) {
            ADD_FAILURE() << name.toStdString() << " is not shown";
            continue;
        }
        // Half a pixel of rounding either way.
        const QRectF rect = item->mapRectToScene(item->boundingRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        EXPECT_TRUE(window.contains(rect))
            << name.toStdString() << " leaves the window: " << testing::PrintToString(rect.toRect());
        for (const auto& [other, otherRect] : drawn)
            EXPECT_FALSE(rect.intersects(otherRect)) << name.toStdString() << " overlaps " << other.toStdString();
        drawn.append({ name, rect });
    }
}

// The texts drawn by `item` and its visual descendants.
void collectTexts(QQuickItem* item, QList<QQuickItem*>& texts)
{
    if (item->inherits("QQuickText"))
        texts.append(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        collectTexts(child, texts);
}

// Each paragraph of these texts that wraps is balanced: its last line is no shorter than half its
// widest, so no word is left alone there.
void expectBalanced(const Items& items)
{
    for (const auto& [name, item] : items) {
        QList<QQuickItem*> texts;
        if (item)
            collectTexts(item, texts);
        for (const QQuickItem* text : texts) {
            const qreal width
                = text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
            const QFont font = text->property("font").value<QFont>();
            const QStringList paragraphs = text->property("text").toString().split(u'\n');
            for (const QString& paragraph : paragraphs) {
                const QList<LineBalance::Line> lines = LineBalance::lines(paragraph, font, width);
                if (lines.size() < 2)
                    continue;
                const qreal widest = std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                    return a.width < b.width;
                })->width;
                EXPECT_GE(lines.last().width, widest / 2)
                    << name.toStdString() << ": \"" << lines.last().text.toStdString() << "\" alone in \""
                    << paragraph.toStdString() << "\"";
            }
        }
    }
}

// The window at each size; `check` looks at the screen shown.
template <typename Check> void atEachSize(AppWindow& app, Check check)
{
    for (const QSize& size : sizes) {
        SCOPED_TRACE(text(size));
        app.window().resize(size);
        app.pass(600ms);
        check();
    }
}

const QStringList alert { QStringLiteral("alertTexts") };
} // namespace

// The first launch's screens hold in the smallest window, a short landscape one and a phone's:
// every control of the onboarding, the prompts, the consent form, an alert and the player shows
// inside the window without running into another, and no word of the onboarding stands alone on a
// line.
TEST(WindowFit, EveryControlOfTheFirstLaunchShowsInsideTheWindowApart)
{
    AppWindow app;
    ASSERT_TRUE(app.item(QStringLiteral("OnboardingView")));
    QQuickItem* onboarding = app.item(QStringLiteral("OnboardingView"));

    app.pass(1s);
    ASSERT_TRUE(TrackingManager::shared().promptVisible());
    atEachSize(app, [&] {
        expectLaidOut(app, named(app, alert + QStringList { "alertButton_Ask App Not to Track", "alertButton_Allow" }));
    });
    TrackingManager::shared().answerPrompt(false);

    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        onboarding->setProperty("currentPage", page);
        app.pass(1500ms);
        const QStringList buttons
            = page < 3 ? QStringList { "skipButton", "nextButton" } : QStringList { "getStartedButton" };
        atEachSize(app, [&] {
            QQuickItem* shown = app.item(QStringLiteral("page%1").arg(page), onboarding);
            ASSERT_TRUE(shown);
            expectLaidOut(app, named(app, { "stage", "title", "subtitle" }, shown) + named(app, buttons, onboarding));
            expectBalanced(named(app, { "title", "subtitle" }, shown));
        });
    }

    UserDefaults::standard().setValue(QStringLiteral("hasSeenOnboarding"), true);
    app.pass(1s);
    ASSERT_TRUE(ConsentInformation::shared().formVisible());
    atEachSize(app, [&] { expectLaidOut(app, named(app, { "consentButton", "doNotConsentButton" })); });
    ConsentInformation::shared().answerForm(true);

    MediaLibraryAuthorization::shared().requestAuthorization([](auto) {});
    atEachSize(app, [&] {
        expectLaidOut(app, named(app, alert + QStringList { "alertButton_OK", "alertButton_Don’t Allow" }));
    });
    MediaLibraryAuthorization::shared().answerPrompt(false);

    QQuickItem* frame = app.item(QStringLiteral("RootTabView"));
    ASSERT_TRUE(frame);
    auto* tabs = frame->property("frame").value<RootTabViewModel*>();
    tabs->playerButtonTapped();
    atEachSize(app, [&] { expectLaidOut(app, named(app, alert + QStringList { "alertButton_OK" })); });
    tabs->setShowPlayerUnavailableAlert(false);

    app.playSong();
    atEachSize(app, [&] {
        expectLaidOut(app,
            named(app,
                { "closeButton", "playlistTitle", "addToPlaylistButton", "artworkPages", "songTitle", "positionSlider",
                    "elapsedText", "durationText", "previousButton", "playPauseButton", "nextButton", "repeatButton",
                    "favoriteButton", "shuffleButton", "queueList" },
                app.item(QStringLiteral("PlayerView"))));
    });
}

namespace {
// The nearest Flickable above `item`, or none.
QQuickItem* flickableAbove(QQuickItem* item)
{
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent->inherits("QQuickFlickable"))
            return parent;
    return nullptr;
}

// Each item shows inside the window, or lies in a view that shows inside the window and scrolls it
// into sight.
void expectReachable(const AppWindow& app, const Items& items)
{
    const QRectF window(QPointF(0, 0), app.window().size());
    for (const auto& [name, item] : items) {
        if (!item) {
            ADD_FAILURE() << name.toStdString() << " is not shown";
            continue;
        }
        const QRectF rect = item->mapRectToScene(item->boundingRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (window.contains(rect))
            continue;
        QQuickItem* view = flickableAbove(item);
        const QRectF viewRect
            = view ? view->mapRectToScene(view->boundingRect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF();
        auto* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
        const QRectF inContent = content ? item->mapRectToItem(content, item->boundingRect()) : QRectF();
        EXPECT_TRUE(view && window.contains(viewRect) && inContent.height() <= view->height()
            && inContent.bottom() <= view->property("contentHeight").toReal() + 0.5)
            << name.toStdString()
            << " leaves the window and cannot be scrolled into it: " << testing::PrintToString(rect.toRect());
    }
}
} // namespace

// At 2x on a 1366 x 768 laptop the window is shorter than the app's minimum size: every tab can
// still be chosen, and every control of every tab shows inside the window or scrolls into it.
TEST(WindowFit, EveryControlOfEveryTabIsInsideTheWindowOfASmallScreenAt2x)
{
    ASSERT_LT(smallLaptopAt2x.height(), TunevaleApp::minimumWindowSize.height());
    AppWindow app;
    UserDefaults::standard().setValue(QStringLiteral("hasSeenOnboarding"), true);
    app.pass(1s);
    TrackingManager::shared().answerPrompt(false);
    ConsentInformation::shared().answerForm(true);
    app.window().resize(smallLaptopAt2x);
    app.pass(600ms);
    QQuickItem* frame = app.item(QStringLiteral("RootTabView"));
    ASSERT_TRUE(frame);
    auto* tabs = frame->property("frame").value<RootTabViewModel*>();
    const Items tabBar
        = named(app, { "songsTabItem", "cloudTabItem", "favoritesTabItem", "playlistsTabItem", "playerButton" });
    struct Tab {
        RootTabViewModel::Tab tab;
        const char* name;
        QStringList controls;
    };
    const Tab shown[] = {
        { RootTabViewModel::Tab::Songs, "Songs",
            { "selectButton", "sortDirectionButton", "viewPicker", "sortPicker" } },
        { RootTabViewModel::Tab::Cloud, "Import",
            { "wifiTransferCard", "filesCard", "musicLibraryCard", "dropboxRow", "dropboxSignIn", "googleDriveRow",
                "googleDriveSignIn", "oneDriveRow", "oneDriveSignIn" } },
        { RootTabViewModel::Tab::Favorites, "Favorite", { "FavoritesView" } },
        { RootTabViewModel::Tab::Playlists, "Playlists", { "createButton" } },
    };
    for (const Tab& tab : shown) {
        SCOPED_TRACE(tab.name);
        tabs->setSelectedTab(tab.tab);
        app.pass(600ms);
        expectLaidOut(app, tabBar);
        expectReachable(app, named(app, tab.controls));
    }
    app.playSong();
    expectReachable(app,
        named(app,
            { "closeButton", "playlistTitle", "addToPlaylistButton", "songTitle", "positionSlider", "previousButton",
                "playPauseButton", "nextButton", "repeatButton", "favoriteButton", "shuffleButton" },
            app.item(QStringLiteral("PlayerView"))));
}
