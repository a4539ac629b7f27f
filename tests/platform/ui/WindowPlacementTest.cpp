/*
 * Checks window placement. geometryFor picks a rectangle from the available area, an optional
 * saved geometry, the minimum and phone sizes and the frame a window manager is expected to draw.
 * restore applies that to a window, and the geometry the user then gives it comes back on the next
 * restore. The table works in device pixels and a scale factor, and every result must fit the area
 * with its frame.
 */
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
// is in logical pixels, as Qt gives the screen at that scale, and leaves room for the frame a
// window manager likely draws at that scale.
TEST(WindowPlacement, OpensAtASizeThatFitsTheScreenWithItsFrame)
{
    struct Case {
        const char* name;
        QRect devicePixels;
        qreal scale;
        std::optional<QRect> saved;
        QRect expected;
    };
    // Worked numbers: on 1920 x 1080, x is (1920 − 390) / 2 = 765 and y is (1080 − 844) / 2 = 118.
    // On a 1366 x 768 laptop the width falls to the minimum 360, and x is (1366 − 360) / 2 = 503.
    const Case cases[] = {
        { "a tall screen: the phone's size, centred below the title bar", { 0, 0, 1920, 1080 }, 1, {},
            { 765, 118, 390, 844 } },
        { "the same at 2x on a 4K screen", { 0, 0, 3840, 2160 }, 2, {}, { 765, 118, 390, 844 } },
        { "a 1366 x 768 laptop: as tall as fits, no narrower than the minimum", { 0, 0, 1366, 768 }, 1, {},
            { 503, 48, 360, 672 } },
        { "a 2560 x 1600 screen at 2x", { 0, 0, 2560, 1600 }, 2, {}, { 460, 48, 360, 704 } },
        { "a panel along the top", { 0, 27, 1366, 741 }, 1, {}, { 503, 75, 360, 645 } },
        { "a wide, short screen at 1.5x: the minimum size, centred below the title bar", { 0, 0, 1280, 720 }, 1.5, {},
            { 246, 30, 360, 440 } },
        { "a screen shorter than the minimum: as tall as fits below the title bar", { 0, 0, 800, 400 }, 1, {},
            { 220, 36, 360, 360 } },
        { "a 1366 x 768 laptop at 2x: as tall as fits below the title bar", { 0, 0, 1366, 768 }, 2, {},
            { 161, 18, 360, 364 } },
        { "a second screen to the right", { 3840, 0, 2560, 1600 }, 2, {}, { 2380, 48, 360, 704 } },
        { "a saved geometry is kept", { 0, 0, 1920, 1080 }, 1, QRect(100, 50, 500, 700), { 100, 50, 500, 700 } },
        { "a saved geometry partly off the screen is moved back onto it, title bar and all", { 0, 0, 1920, 1080 }, 1,
            QRect(1800, -60, 500, 700), { 1416, 36, 500, 700 } },
        { "a geometry saved with the title bar above the screen comes back below it", { 0, 0, 1366, 768 }, 1,
            QRect(161, 0, 360, 440), { 161, 36, 360, 440 } },
        { "a saved geometry larger than the screen is dropped", { 0, 0, 1366, 768 }, 1, QRect(10, 10, 2500, 1400),
            { 503, 48, 360, 672 } },
        { "a geometry saved at 1x, too tall for the same screen at 2x, is dropped", { 0, 0, 1366, 768 }, 2,
            QRect(503, 48, 360, 672), { 161, 18, 360, 364 } },
        { "a saved geometry below the minimum size grows to it", { 0, 0, 1920, 1080 }, 1, QRect(100, 100, 200, 300),
            { 100, 100, 360, 440 } },
        { "a saved geometry on a screen now at 2x", { 0, 0, 2560, 1600 }, 2, QRect(900, 300, 500, 700),
            { 778, 98, 500, 700 } },
    };
    for (const Case& c : cases) {
        // Dividing by the scale gives logical pixels: 3840 x 2160 at 2 is 1920 x 1080, so the 4K
        // case matches the first. The second screen starts at 3840 / 2 = 1920, which puts it at
        // 1920 + 460 = 2380.
        const QRect available(c.devicePixels.topLeft() / c.scale, c.devicePixels.size() / c.scale);
        const QMargins frame = WindowPlacement::likelyFrame(c.scale);
        const QRect placed = WindowPlacement::geometryFor(available, c.saved, minimum, phone, frame);
        EXPECT_EQ(placed, c.expected) << c.name;
        // The result with the frame added must lie inside the available area, whatever was saved.
        EXPECT_TRUE(available.contains(placed.marginsAdded(frame))) << c.name;
    }
}

// The size and position the user gives the window come back at the next start; while it is
// maximized they are not taken for the size it opens at.
TEST(WindowPlacement, RemembersTheGeometryTheUserGivesTheWindow)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("preferences.ini")));
    // Installed as the shared scheduler, so advancing it 1 s after each change runs whatever the
    // placement scheduled, without waiting.
    ManualScheduler scheduler;
    Scheduler::setShared(&scheduler);
    const QString key = QStringLiteral("windowGeometry");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QWindow window;
        WindowPlacement::restore(window, defaults, key, minimum, phone);
        // With nothing saved, restore must match geometryFor with no saved rectangle at the
        // primary screen's scale.
        EXPECT_EQ(window.geometry(),
            WindowPlacement::geometryFor(screen, std::nullopt, minimum, phone,
                WindowPlacement::likelyFrame(QGuiApplication::primaryScreen()->devicePixelRatio())));
        EXPECT_EQ(window.minimumSize(), minimum);
        window.show();
        window.setGeometry(40, 60, 420, 460);
        QCoreApplication::processEvents();
        scheduler.advance(1s);
        // The maximized geometry must not replace 40, 60, 420 x 460 as the size to open at.
        window.showMaximized();
        QCoreApplication::processEvents();
        scheduler.advance(1s);
    }
    QWindow next;
    WindowPlacement::restore(next, defaults, key, minimum, phone);
    EXPECT_EQ(next.geometry(), QRect(40, 60, 420, 460));
    // Reset before scheduler goes out of scope at the end of the test.
    Scheduler::setShared(nullptr);
}
