/*
 * Checks WebEngineLog::isWebEngineNote, which sorts log lines into the web engine's own notes and
 * the app's lines. Each row gives a category, a message and the expected answer.
 */
#include "onboarding/WebEngineLog.h"

#include <gtest/gtest.h>

// What counts as the web engine's own note, and what stays the app's line.
TEST(WebEngineLog, TellsTheEnginesNotesFromTheAppsLines)
{
    // The engine's categories and "js" always count. Under "default" only the listed engine
    // messages count, even with a trailing newline. A null category does not count, even with a
    // message that counts under "default".
    const struct {
        const char* category;
        const char* message;
        bool engine;
    } cases[] = {
        { "qt.webenginecontext", "\n\nGL Type: desktop", true },
        { "qt.webengine.compositor", "anything", true },
        { "js", "Uncaught ReferenceError: x is not defined", true },
        { "default",
            "QWebEngineLoadingInfo is neither a QObject, nor default- and copy-constructible. You should not use it as "
            "a QML type.",
            true },
        { "default", "Sandboxing disabled by user.", true },
        { "default", "No suitable graphics backend found\n", true },
        { "default", "Could not load the font :/fonts/Montserrat-Bold.ttf", false },
        { "qml", "qrc:/qt/qml/Tunevale/Main.qml:1: ReferenceError: x is not defined", false },
        { "qt.qpa.xcb", "QXcbConnection: XCB error", false },
        { nullptr, "No suitable graphics backend found", false },
    };
    for (const auto& c : cases) {
        // Names the message of a failing row.
        SCOPED_TRACE(c.message);
        EXPECT_EQ(WebEngineLog::isWebEngineNote(c.category, QString::fromUtf8(c.message)), c.engine);
    }
}
