/*
 * Sets up a process as the app sets itself up and starts the app on its Songs screen.
 * BenchApplication is made first; enterHome then points the app at a prepared home before
 * startOnSongs starts it, finds the window holding SongsView and waits on its view model's song
 * count.
 */
#include "AppUnderBench.h"

#include "app/TunevaleApp.h"
#include "library/SongListModel.h"
#include "library/SongsViewModel.h"
#include "platform/core/FreedMemory.h"

#include "BenchHome.h"
#include "BenchWindow.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

namespace {
// The app's heap thresholds, set before Qt starts its threads.
int& withAppHeap(int& argc)
{
    // Runs inside the base-class argument, so the thresholds are fixed before the QGuiApplication
    // constructor runs.
    fixHeapThresholds();
    return argc;
}
} // namespace

BenchApplication::BenchApplication(int& argc, char** argv)
    : QGuiApplication(withAppHeap(argc), argv)
{
    // Set before any app is started, which happens later in startOnSongs.
    qputenv("TUNEVALE_AUDIO_OUTPUT", "null");
    setApplicationName(QStringLiteral("Tunevale"));
    setOrganizationName(QStringLiteral("Tunevale"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void enterHome(const QString& home)
{
    qputenv("TUNEVALE_HOME", home.toUtf8());
    prepareHome(home);
}

namespace {
QQuickWindow* songsWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && findItem(quick, "SongsView"))
            return quick;
    }
    return nullptr;
}
} // namespace

std::optional<SongsScreen> startOnSongs(TunevaleApp& app, qsizetype songs)
{
    if (!app.start({}))
        return std::nullopt;
    SongsScreen screen;
    if (!waitFor([&] { return (screen.window = songsWindow()) != nullptr; }, 60)) {
        std::fprintf(stderr, "the Songs screen did not show\n");
        return std::nullopt;
    }
    screen.model
        = qobject_cast<SongsViewModel*>(findItem(screen.window, "SongsView")->property("viewModel").value<QObject*>());
    // Needs the exact count: a list still short of `songs`, or longer, keeps the wait going.
    if (!waitFor([&] { return screen.model->shownSongs()->count() == songs; }, 600)) {
        std::fprintf(stderr, "the Songs list did not show the %lld songs\n", static_cast<long long>(songs));
        return std::nullopt;
    }
    return screen;
}
