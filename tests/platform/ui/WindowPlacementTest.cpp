#include "platform/ui/WindowPlacement.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
constexpr QSize minimum { 360, 440 };
constexpr QSize phone { 390, 844 };
} // namespace

// Screens by their available area in device pixels and their scale factor; the window's geometry
// is in logical pixels, as Qt gives the screen at that scale.
TEST(WindowPlacement, OpensAtASizeThatFitsTheScreen)
{
    struct Case {
        const char* name;
        QRect devicePixels;
        qreal scale;
        std::optional<QRect> saved;
        QRect expected;
    };
    const Case cases[] = {
        { "a tall screen: the phone's size, centred below the title bar", { 0, 0, 1920, 1080 }, 1, {},
            { 765, 118, 390, 844 } },
        { "the same at 2x on a 4K screen", { 0, 0, 3840, 2160 }, 2, {}, { 765, 118, 390, 844 } },
        { "a 1366 x 768 laptop: as tall as fits, no narrower than the minimum", { 0, 0, 1366, 768 }, 1, {},
            { 503, 48, 360, 672 } },
        { "a 2560 x 1600 screen at 2x", { 0, 0, 2560, 1600 }, 2, {}, { 460, 48, 360, 704 } },
        { "a panel along the top", { 0, 27, 1366, 741 }, 1, {}, { 503, 75, 360, 645 } },
        { "a wide, short screen at 1.5x: the minimum size, centred on the screen", { 0, 0, 1280, 720 }, 1.5, {},
            { 246, 20, 360, 440 } },
        { "a screen shorter than the minimum: as tall as the screen", { 0, 0, 800, 400 }, 1, {}, { 220, 0, 360, 400 } },
        { "a second screen to the right", { 3840, 0, 2560, 1600 }, 2, {}, { 2380, 48, 360, 704 } },
        { "a saved geometry is kept", { 0, 0, 1920, 1080 }, 1, QRect(100, 50, 500, 700), { 100, 50, 500, 700 } },
        { "a saved geometry partly off the screen is moved back onto it", { 0, 0, 1920, 1080 }, 1,
            QRect(1800, -60, 500, 700), { 1420, 0, 500, 700 } },
        { "a saved geometry larger than the screen is cut to it", { 0, 0, 1366, 768 }, 1, QRect(10, 10, 2500, 1400),
            { 0, 0, 1366, 768 } },
        { "a saved geometry below the minimum size grows to it", { 0, 0, 1920, 1080 }, 1, QRect(100, 100, 200, 300),
            { 100, 100, 360, 440 } },
        { "a saved geometry on a screen now at 2x", { 0, 0, 2560, 1600 }, 2, QRect(900, 300, 500, 700),
            { 780, 100, 500, 700 } },
    };
    for (const Case& c : cases) {
        const QRect available(c.devicePixels.topLeft() / c.scale, c.devicePixels.size() / c.scale);
        EXPECT_EQ(WindowPlacement::geometryFor(available, c.saved, minimum, phone), c.expected) << c.name;
    }
}

// The size and position the user gives the window come back at the next start; while it is
// maximized they are not taken for the size it opens at.
TEST(WindowPlacement, RemembersTheGeometryTheUserGivesTheWindow)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("preferences.ini")));
    ManualScheduler scheduler;
    Scheduler::setShared(&scheduler);
    const QString key = QStringLiteral("windowGeometry");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QWindow window;
        WindowPlacement::restore(window, defaults, key, minimum, phone);
        EXPECT_EQ(window.geometry(), WindowPlacement::geometryFor(screen, std::nullopt, minimum, phone));
        EXPECT_EQ(window.minimumSize(), minimum);
        window.show();
        window.setGeometry(40, 30, 420, 460);
        QCoreApplication::processEvents();
        scheduler.advance(1s);
        window.showMaximized();
        QCoreApplication::processEvents();
        scheduler.advance(1s);
    }
    QWindow next;
    WindowPlacement::restore(next, defaults, key, minimum, phone);
    EXPECT_EQ(next.geometry(), QRect(40, 30, 420, 460));
    Scheduler::setShared(nullptr);
}
