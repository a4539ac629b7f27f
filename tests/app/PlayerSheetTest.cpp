#include "app/AppWindow.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/TrackingManager.h"
#include "platform/core/UserDefaults.h"
#include "playback/PlayerEnvironment.h"

#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The player's add-to-playlist button opens the library's sheet over the player, as the app hands
// that sheet to the player: the player must be able to make it.
TEST(PlayerSheet, AddToPlaylistOpensTheLibrarysSheetOverThePlayer)
{
    AppWindow app;
    UserDefaults::standard().setValue(QStringLiteral("hasSeenOnboarding"), true);
    app.pass(1s);
    TrackingManager::shared().answerPrompt(false);
    ConsentInformation::shared().answerForm(true);
    app.playSong();

    // The player is made anew for each presentation; whatever the engine may collect meanwhile is
    // gone by then.
    PlayerEnvironment::shared().setIsPlayerPresented(false);
    app.pass(1s);
    qmlEngine(app.item(QStringLiteral("RootTabView")))->collectGarbage();
    PlayerEnvironment::shared().setIsPlayerPresented(true);
    app.pass(1s);

    QQuickItem* button = app.item(QStringLiteral("addToPlaylistButton"));
    ASSERT_TRUE(button);
    QTest::mouseClick(&app.window(), Qt::LeftButton, {},
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    app.pass(1s);

    QQuickItem* loader = app.item(QStringLiteral("addToPlaylistSheet"), app.item(QStringLiteral("PlayerView")));
    ASSERT_TRUE(loader);
    auto* sheet = loader->property("item").value<QObject*>();
    ASSERT_TRUE(sheet) << "the player could not make the sheet it was given";
    EXPECT_TRUE(sheet->property("isPresented").toBool());
}
