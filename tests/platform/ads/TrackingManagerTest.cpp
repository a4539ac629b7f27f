/*
 * Tests the one-time tracking permission kept by the shared TrackingManager. While undecided,
 * requests share a single prompt, each callback gets the answer, and the answer is stored in
 * UserDefaults as text. Later requests are answered from the stored status through the scheduler,
 * without a prompt. The fixture uses a temporary home and a manual scheduler, clears the stored
 * key, and records `promptVisible` at each change. The second test loads the QML prompt layer and
 * answers it through its Allow button.
 */
#include "platform/ads/TrackingManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/PresentationStack.h"
#include "support/TempHome.h"
#include "support/VisualChild.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using Status = TrackingManager::AuthorizationStatus;

namespace {
// A fresh, undecided tracking permission in virtual time.
class TrackingManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scheduler::setShared(&scheduler);
        // Removing the stored status makes every test start from NotDetermined.
        UserDefaults::standard().removeObject(QStringLiteral("TunevaleTrackingAuthorizationStatus"));
        // With `context` as the receiver, Qt drops the connection when the fixture is destroyed,
        // even though the manager is shared.
        QObject::connect(&tracking, &TrackingManager::promptVisibleChanged, &context,
            [this] { prompts << tracking.promptVisible(); });
    }
    void TearDown() override
    {
        // Answers any prompt a test left open on the shared manager.
        tracking.answerPrompt(false);
        Scheduler::setShared(nullptr);
    }

    // The answers each request received, in order.
    void request()
    {
        tracking.requestTrackingAuthorization([this](Status status) { answers << status; });
    }

    TempHome home;
    ManualScheduler scheduler;
    // A process-wide singleton, so its state carries between tests unless it is reset.
    TrackingManager& tracking = TrackingManager::shared();
    QObject context;
    QList<bool> prompts;
    QList<Status> answers;
};
} // namespace

TEST_F(TrackingManagerTest, AsksOnceAndKeepsTheAnswer)
{
    EXPECT_EQ(tracking.trackingAuthorizationStatus(), Status::NotDetermined);
    // Answering while no request waits changes nothing.
    tracking.answerPrompt(true);
    EXPECT_EQ(tracking.trackingAuthorizationStatus(), Status::NotDetermined) << "nothing was asked";

    request();
    request();
    // The second request joins the prompt already shown instead of opening another.
    EXPECT_EQ(prompts, QList<bool> { true }) << "one prompt for both requests";
    tracking.answerPrompt(false);
    EXPECT_EQ(prompts, (QList<bool> { true, false }));
    EXPECT_EQ(answers, (QList<Status> { Status::Denied, Status::Denied }));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("TunevaleTrackingAuthorizationStatus")), "denied");

    // Once decided, a request gets no prompt. Its answer is posted through the scheduler and so
    // needs `advance(0ms)`.
    request();
    EXPECT_EQ(answers.size(), 2) << "answered later, on the main thread";
    scheduler.advance(0ms);
    EXPECT_EQ(answers.last(), Status::Denied);
    EXPECT_EQ(prompts.size(), 2);
}

// The prompt closes only with an answer, given through one of its two buttons. It is a system
// alert, not a screen of the app: nothing is presented from it.
TEST_F(TrackingManagerTest, PromptAnswersFromItsButtons)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Tunevale.Ads
        Window { width: 390; height: 844; visible: true; TrackingPromptLayer {} })",
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QObject* prompt = root->findChild<QObject*>(QStringLiteral("trackingPrompt"));
    ASSERT_NE(prompt, nullptr);
    // The window is registered and made key with the shared PresentationStack, so the next check
    // can ask what is top-most.
    PresentationStack::shared().addWindow(window, window->contentItem());
    PresentationStack::shared().setWindowKey(window, true);

    request();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->property("opened").toBool(); }));
    EXPECT_EQ(PresentationStack::shared().topMostViewController(), window->contentItem());
    // A prompt that began to close would no longer count as opened.
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt->property("opened").toBool());
    EXPECT_TRUE(answers.isEmpty());

    // Finds the Allow button by object name inside the prompt's content item. The click goes to
    // its centre, mapped into window coordinates.
    QQuickItem* allow = visualChild(prompt->property("contentItem").value<QQuickItem*>(), "alertButton_Allow");
    ASSERT_NE(allow, nullptr);
    QTest::mouseClick(
        window, Qt::LeftButton, {}, allow->mapToScene(QPointF(allow->width() / 2, allow->height() / 2)).toPoint());
    // The answer is checked only after the prompt is hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt->property("visible").toBool(); }));
    EXPECT_EQ(answers, QList<Status> { Status::Authorized });
    EXPECT_EQ(tracking.trackingAuthorizationStatus(), Status::Authorized);
    // The stack is shared, so the window is unregistered before it is destroyed.
    PresentationStack::shared().removeWindow(window);
}
