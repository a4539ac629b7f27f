#include "support/AppDriver.h"

#include "platform/ads/ConsentInformation.h"
#include "platform/ads/TrackingManager.h"
#include "platform/core/UserDefaults.h"
#include "support/VisualChild.h"

#include <QElapsedTimer>
#include <QQuickStyle>
#include <QTest>

QString AppDriver::launch()
{
    qputenv("TUNEVALE_AUDIO_OUTPUT", "null");
    qputenv("TUNEVALE_TEST_ADS", "fail");
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (!app.start({}))
        return QStringLiteral("the app did not start");
    window_ = qobject_cast<QQuickWindow*>(app.appDelegate.getWindow());
    if (!window_)
        return QStringLiteral("the app has no window");
    // A user starts once the window is in front: under a window manager it becomes active a
    // moment after it shows, and the screen in view reacts to that.
    if (!QTest::qWaitForWindowActive(window_, stepTimeoutMs))
        return QStringLiteral("the window never became active");
    return {};
}

QString AppDriver::start()
{
    UserDefaults::standard().setValue(QStringLiteral("hasSeenOnboarding"), true);
    if (QString failure = launch(); !failure.isEmpty())
        return failure;

    // A fresh home asks for tracking and for consent, each over the app, in either order.
    TrackingManager& tracking = TrackingManager::shared();
    ConsentInformation& consent = ConsentInformation::shared();
    bool tracked = false;
    bool consented = false;
    while (!tracked || !consented) {
        if (!QTest::qWaitFor(
                [&] { return (!tracked && tracking.promptVisible()) || (!consented && consent.formVisible()); },
                stepTimeoutMs))
            return QStringLiteral("timed out waiting for the tracking prompt and the consent form");
        if (!tracked && tracking.promptVisible()) {
            tracking.answerPrompt(false);
            tracked = true;
        } else {
            consent.answerForm(true);
            consented = true;
        }
    }
    return {};
}

QQuickItem* AppDriver::find(const QString& name, QQuickItem* within) const
{
    QQuickItem* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            found = visualChild(within ? within : window_->contentItem(), name);
            return found && found->isVisible() && found->width() > 0;
        },
        stepTimeoutMs);
    return shown ? found : nullptr;
}

bool AppDriver::tap(QQuickItem* item) const
{
    // Lets a screen that is still moving in come to rest first: on a busy machine its animation
    // may take longer than it says.
    const QPointer<QQuickItem> target(item);
    QTest::qWait(300);
    const auto centre = [&] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    QPointF last;
    QElapsedTimer still;
    const bool atRest = QTest::qWaitFor(
        [&] {
            if (!target)
                return false;
            if (const QPointF now = centre(); now != last || !still.isValid()) {
                last = now;
                still.start();
            }
            return still.elapsed() >= 100;
        },
        stepTimeoutMs);
    if (!target || !atRest)
        return false;
    QTest::mouseClick(window_.data(), Qt::LeftButton, {}, centre().toPoint());
    return true;
}

bool AppDriver::swipe(QQuickItem* item, qreal distance) const
{
    const QPointer<QQuickItem> target(item);
    QTest::qWait(300);
    if (!target)
        return false;
    const QPointF start = item->mapToScene(QPointF(item->width() * 0.8, item->height() / 2));
    QTest::mousePress(window_.data(), Qt::LeftButton, {}, start.toPoint());
    // In steps, as a finger moves: the row follows each one.
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window_.data(), (start - QPointF(distance * step / steps, 0)).toPoint());
    QTest::mouseRelease(window_.data(), Qt::LeftButton, {}, (start - QPointF(distance, 0)).toPoint());
    return true;
}
