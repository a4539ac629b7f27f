// The window's placement as the window manager frames it: a real X window under openbox, at the
// screen size and scale factor the test is run with. The window and its title bar lie inside the
// screen's available area, whatever was saved before.
#include "platform/core/UserDefaults.h"
#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
constexpr QSize minimum { 360, 440 };
constexpr QSize phone { 390, 844 };

// The frame of a window shown, once the window manager has put it in place and said how wide the
// frame is.
std::optional<QRect> shownFrame(QWindow& window)
{
    window.show();
    const bool framed
        = QTest::qWaitFor([&window] { return window.isExposed() && !window.frameMargins().isNull(); }, 10000);
    if (!framed)
        return std::nullopt;
    // Whatever the placement does once it knows the frame has been done when the events settle.
    QTest::qWait(200);
    return window.frameGeometry();
}
} // namespace

TEST(WindowPlacementInWindow, TheWindowAndItsTitleBarOpenInsideTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        std::optional<QString> saved;
    };
    const Case cases[] = {
        { "a first launch", std::nullopt },
        { "a geometry saved with the title bar above the screen", QStringLiteral("161 0 360 440") },
        { "a geometry saved on a taller screen", QStringLiteral("100 40 390 844") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("preferences.ini")));
        if (c.saved)
            defaults.setValue(QStringLiteral("windowGeometry"), *c.saved);
        QWindow window;
        WindowPlacement::restore(window, defaults, QStringLiteral("windowGeometry"), minimum, phone);
        const std::optional<QRect> frame = shownFrame(window);
        ASSERT_TRUE(frame) << "the window manager framed no window";
        EXPECT_TRUE(available.contains(*frame))
            << testing::PrintToString(*frame) << " leaves " << testing::PrintToString(available);
        EXPECT_GT(window.frameMargins().top(), 0) << "no title bar";
        EXPECT_LE(window.minimumSize().height(), available.height() - window.frameMargins().top());
    }
}

// A geometry that fits the screen comes back where it was, its title bar on the screen.
TEST(WindowPlacementInWindow, ASavedGeometryThatFitsComesBackWithItsFrame)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (available.height() < 600)
        GTEST_SKIP() << "a screen too small for the saved geometry";
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("preferences.ini")));
    defaults.setValue(QStringLiteral("windowGeometry"), QStringLiteral("200 100 400 500"));
    QWindow window;
    WindowPlacement::restore(window, defaults, QStringLiteral("windowGeometry"), minimum, phone);
    ASSERT_TRUE(shownFrame(window));
    EXPECT_EQ(window.geometry(), QRect(200, 100, 400, 500));
}
