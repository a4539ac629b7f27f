/*
 * Builds the whole app for window tests. The constructor selects the null audio output, failing
 * ads and the Basic style before the app exists. It installs the manual clock and scheduler as the
 * shared ones, starts the app, and waits for its window to become active. `pass` moves the
 * scheduler and the animation driver by the same amount.
 */
#include "app/AppWindow.h"

#include "generator/AudioFixture.h"
#include "playback/PlayerEnvironment.h"
#include "store/songInfoModel.h"
#include "support/VisualChild.h"

#include <QDir>
#include <QQuickStyle>
#include <QTest>

#include <gtest/gtest.h>

AppWindow::AppWindow()
{
    qputenv("TUNEVALE_AUDIO_OUTPUT", "null");
    qputenv("TUNEVALE_TEST_ADS", "fail");
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Clock::setShared(&clock_);
    Scheduler::setShared(&scheduler_);
    app.emplace();
    // The window is looked up only when `start` succeeds. Otherwise `window_` stays null and the
    // activation steps are skipped.
    if (app->start({}))
        window_ = qobject_cast<QQuickWindow*>(app->appDelegate.getWindow());
    if (window_) {
        window_->requestActivate();
        if (!QTest::qWaitForWindowActive(window_))
            ADD_FAILURE() << "the window did not become active";
        // The app hears of its new state on the next turn of the event loop.
        QCoreApplication::processEvents();
    }
}

AppWindow::~AppWindow()
{
    // The app is destroyed before the shared clock and scheduler are unset, because it may still
    // use them while it shuts down.
    app.reset();
    Scheduler::setShared(nullptr);
    Clock::setShared(nullptr);
}

QQuickItem* AppWindow::item(const QString& name, QQuickItem* within) const
{
    // A match that is not visible is reported as none.
    QQuickItem* found = visualChild(within ? within : window_->contentItem(), name);
    return found && found->isVisible() ? found : nullptr;
}

void AppWindow::pass(std::chrono::milliseconds time)
{
    scheduler_.advance(time);
    animations_.advanceBy(int(time.count()));
}

void AppWindow::playSong()
{
    const QString transfer = QDir(home_.documents()).filePath(QStringLiteral("Transfer"));
    QDir().mkpath(transfer);
    const QString path = QDir(transfer).filePath(QStringLiteral("Harbour Lights.mp3"));
    AudioFixture fixture;
    fixture.durationSeconds = 5;
    writeAudioFixture(path, fixture);
    PlayerEnvironment::shared().startQueue({ songInfoModel::init(path) }, QStringLiteral("Songs"), 0);
    // 600 ms of virtual time lets the queued song's start and the screens' animations run.
    pass(std::chrono::milliseconds(600));
}
