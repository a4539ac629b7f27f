/*
 * Checks that each QML singleton of the app's Ads, Ui and Playback modules resolves to the very
 * object its C++ class returns from shared(). A small inline component binds every singleton to a
 * property of one root object, and the test then compares each property with the matching C++
 * pointer.
 */
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/ads/TrackingManager.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PresentationStack.h"
#include "playback/PlayerEnvironment.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

// The screens and the C++ side must share one object for each shared state: a second instance
// made by QML would never see what C++ publishes.
TEST(QmlSingletons, AreTheObjectsTheAppSharesInCpp)
{
    QQmlEngine engine;
    // The Tunevale modules are looked up under this resource prefix; without it the imports fail
    // and create() returns null.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tunevale.Platform.Ads
        import Tunevale.Platform.Ui
        import Tunevale.Playback
        QtObject {
            property QtObject player: PlayerEnvironment
            property QtObject presentation: PresentationStack
            property QtObject consent: ConsentInformation
            property QtObject fullScreenAds: FullScreenAdPresenter
            property QtObject adNetwork: TestAdNetwork
            property QtObject fonts: Fonts
            property QtObject tracking: TrackingManager
        })",
        QUrl());
    // The unique_ptr owns the created root, and a null root means a failed import or type, whose
    // errors are printed.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    const std::pair<const char*, QObject*> shared[] = {
        { "player", &PlayerEnvironment::shared() },
        { "presentation", &PresentationStack::shared() },
        { "consent", &ConsentInformation::shared() },
        { "fullScreenAds", &FullScreenAdPresenter::shared() },
        { "adNetwork", &TestAdNetwork::shared() },
        { "fonts", &Fonts::shared() },
        { "tracking", &TrackingManager::shared() },
    };
    // The check is pointer identity, not equality of state, and the property name is printed for
    // whichever singleton differs.
    for (const auto& [property, object] : shared)
        EXPECT_EQ(root->property(property).value<QObject*>(), object) << property;
}
