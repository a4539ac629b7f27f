// Delete benchmark: 1,000 songs selected in the Songs list (the bench selects them itself; the app
// has no select-all) and deleted with the bulk delete, against unlinking the same number of files
// of the same library in one loop, in the same run. It measures the time from the answer to the
// list that no longer shows them, and the longest stretch in which the main thread handled no
// event (a timer ticking every 5 ms): the screen answers while the delete runs. The answer comes
// once the confirmation has been drawn.

#include "app/TunevaleApp.h"
#include "library/SongListActions.h"
#include "library/SongListModel.h"
#include "library/SongsViewModel.h"

#include "AppUnderBench.h"
#include "BenchCommandLine.h"
#include "BenchHome.h"
#include "BenchWindow.h"
#include "ScanLibrary.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {
// Milliseconds to unlink `count` files of a fresh copy of the song store's links.
double unlinkReference(const QString& library, int count)
{
    QTemporaryDir home;
    if (!fillSongStore(home.path(), library, 1, count))
        return 0;
    const QStringList files = walk(home.path() + QStringLiteral("/Documents/Transfer"));
    const qint64 start = monotonicNanoseconds();
    for (const QString& path : files)
        ::unlink(QFile::encodeName(path).constData());
    return static_cast<double>(monotonicNanoseconds() - start) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption songsOption(
        QStringLiteral("songs"), QStringLiteral("Songs in the library"), QStringLiteral("count"), "5000");
    const QCommandLineOption deletedOption(
        QStringLiteral("delete"), QStringLiteral("Songs selected and deleted"), QStringLiteral("count"), "1000");
    const QStringList arguments = parseBenchCommandLine(parser, QStringLiteral("Delete benchmark"),
        { { QStringLiteral("library"), QStringLiteral("Folder of the generated library") } },
        { songsOption, deletedOption });
    const QString library = QDir(arguments[0]).absolutePath();
    const int songs = parser.value(songsOption).toInt();
    const int deleted = parser.value(deletedOption).toInt();

    QTemporaryDir home;
    enterHome(home.path());
    if (!ensureLibrary(library, songs) || !fillSongStore(home.path(), library, 1, songs))
        return 1;
    TunevaleApp app;
    const auto screen = startOnSongs(app, songs);
    if (!screen)
        return 1;
    SongListModel* shown = screen->model->shownSongs();
    SongListActions* actions = screen->model->actions();
    actions->selectOrCancel();
    for (int row = 0; row < deleted; ++row)
        actions->toggle(shown->data(shown->index(row), SongListModel::SongLinkRole).toString());
    if (actions->selectionCount() != deleted) {
        std::fprintf(stderr, "%d songs selected instead of %d\n", actions->selectionCount(), deleted);
        return 1;
    }
    // The confirmation is on screen before it is answered, as the user sees it: the frames that show
    // it are not the delete's.
    QQuickWindow* window = screen->window;
    int swaps = 0;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&swaps] { ++swaps; }, Qt::QueuedConnection);
    actions->askBulkDelete();
    window->update();
    if (!waitFor([&] { return swaps >= 2; }, 10)) {
        std::fprintf(stderr, "the confirmation was not drawn\n");
        return 1;
    }

    qint64 lastTick = monotonicNanoseconds();
    qint64 longestStall = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = monotonicNanoseconds();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });
    ticks.start();
    const qint64 start = monotonicNanoseconds();
    lastTick = start;
    actions->answerBulkDelete(true);
    if (!waitFor([&] { return shown->count() == songs - deleted; }, 600)) {
        std::fprintf(stderr, "the list did not lose the deleted songs\n");
        return 1;
    }
    const double took = static_cast<double>(monotonicNanoseconds() - start) / 1e6;
    ticks.stop();
    const double reference = unlinkReference(library, deleted);
    std::printf("%d of %d songs deleted: %.1f ms to the list without them; unlinking %d files: %.1f ms "
                "(ratio %.2f)\n",
        deleted, songs, took, deleted, reference, took / reference);
    std::printf("longest the main thread handled no event: %.1f ms (target under 100)\n",
        static_cast<double>(longestStall) / 1e6);
    return 0;
}
