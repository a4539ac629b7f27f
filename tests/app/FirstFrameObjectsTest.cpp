#include "app/TunevaleApp.h"
#include "platform/core/UserDefaults.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// What the first screen holds for later, by object name or QML type: made when first needed, never
// for the first frame. The song actions' presentations, the Songs tab's File System list, and the
// alerts and prompts that only some launches show.
const char* const madeOnFirstUse[] = {
    "infoAlert",
    "deleteAlert",
    "bulkDeleteAlert",
    "AddToPlaylistSheet",
    "fileSystemList",
    "FolderContentList",
    "playerUnavailableAlert",
    "mediaLibraryPrompt",
    "mediaLibrarySettings",
    "trackingPrompt",
};

// Every object under the window: its QObject children and, for items, the items they show.
void collect(QObject* object, QSet<QObject*>& found)
{
    if (!object || found.contains(object))
        return;
    found.insert(object);
    for (QObject* child : object->children())
        collect(child, found);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems())
            collect(child, found);
    }
}

bool named(const QObject* object, const char* name)
{
    return object->objectName() == QLatin1String(name)
        || QByteArray(object->metaObject()->className()).startsWith(QByteArray(name) + "_QML");
}

// A launch past the onboarding, as most starts are, up to the first frame the window swaps.
TEST(FirstFrameObjects, TheFirstScreenMakesWhatItDoesNotShowOnlyWhenNeeded)
{
    qputenv("TUNEVALE_AUDIO_OUTPUT", "null");
    qputenv("TUNEVALE_TEST_ADS", "fail");
    TempHome home;
    UserDefaults::standard().setValue(QStringLiteral("hasSeenOnboarding"), true);
    TunevaleApp app;
    ASSERT_TRUE(app.start({}));
    auto* window = qobject_cast<QQuickWindow*>(app.appDelegate.getWindow());
    ASSERT_TRUE(window);

    QSet<QObject*> objects;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&] { collect(window, objects); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !objects.isEmpty(); }, 30000)) << "no first frame";
    RecordProperty("objects", int(objects.size()));

    ASSERT_TRUE(
        std::any_of(objects.begin(), objects.end(), [](QObject* object) { return named(object, "SongsView"); }));
    for (const char* name : madeOnFirstUse) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(std::any_of(objects.begin(), objects.end(), [&](QObject* object) { return named(object, name); }));
    }
}
} // namespace
