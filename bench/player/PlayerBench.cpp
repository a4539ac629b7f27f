// Player benchmark: a tap on the first row of the Songs list, which starts the list as the queue
// and opens the player, with a short list and a long one. Each case runs in a process of its own
// (the driver starts itself again), the two alternating. A case links that many songs of the
// generated library into a fresh home (a third of them carry a 500 by 500 JPEG cover), waits for
// the Songs list to show them all and for the window to go quiet, then taps. It measures the time
// from just before the release to the swap of the first frame that shows the player, the
// processor time of the whole process meanwhile, the time until the written memory (Anonymous of
// /proc/self/smaps_rollup) has stayed within 256 KiB for a second, the growth of the written
// memory from before the tap to then, and that growth again once the player has been closed (the
// song plays on) and the memory has settled again.

#include "app/TunevaleApp.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "playback/PlayerEnvironment.h"

#include "AppUnderBench.h"
#include "BenchCommandLine.h"
#include "BenchHome.h"
#include "BenchWindow.h"
#include "ScanLibrary.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <ctime>

namespace {
qint64 processorNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// KiB the process has written.
double writtenKiB()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().chopped(3).trimmed().toDouble();
    }
    return 0;
}

// The swaps of a window, and whether a frame is being drawn.
class Frames : public FrameSwaps {
public:
    using FrameSwaps::FrameSwaps;

    // Waits until no frame has been swapped for `quietNs` (none: frames may go on) and the written
    // memory has stayed within 256 KiB for a second; false after a minute.
    bool settle(qint64 quietNs)
    {
        double last = writtenKiB();
        qint64 steadySince = monotonicNanoseconds();
        return waitFor(
            [&] {
                const qint64 now = monotonicNanoseconds();
                const double written = writtenKiB();
                if (std::abs(written - last) > 256) {
                    last = written;
                    steadySince = now;
                }
                return now - lastSwap() > quietNs && now - steadySince > 1'000'000'000;
            },
            60);
    }
};

// One case in this process: prints "case <songs> <first frame ms> <processor ms> <settled ms>
// <growth KiB> <growth after closing KiB>".
int runCase(const QString& library, int songs)
{
    QTemporaryDir home;
    enterHome(home.path());
    const qsizetype libraryFiles = walk(library).size();
    const int copies = static_cast<int>((songs + libraryFiles - 1) / libraryFiles);
    if (!fillSongStore(home.path(), library, copies, songs))
        return 1;

    TunevaleApp app;
    const auto screen = startOnSongs(app, songs);
    if (!screen)
        return 1;
    QQuickWindow* window = screen->window;
    FullScreenAdPresenter::shared().dismiss();
    Frames frames(window);
    QQuickItem* list = findItem(window, "allSongsList");
    QQuickItem* row = nullptr;
    if (!list
        || !waitFor(
            [&] {
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, 0));
                return row != nullptr;
            },
            10)) {
        std::fprintf(stderr, "the Songs list shows no first row\n");
        return 1;
    }
    if (!frames.settle(300'000'000)) {
        std::fprintf(stderr, "the window did not settle before the tap\n");
        return 1;
    }
    // What the launch freed, handed back, so that the growth is the tap's.
    malloc_trim(0);
    const double before = writtenKiB();

    const QPointF point = row->mapToScene({ row->width() / 2, row->height() / 2 });
    sendClick(window, point, QEvent::MouseButtonPress);
    const qint64 start = monotonicNanoseconds();
    const qint64 processorStart = processorNanoseconds();
    sendClick(window, point, QEvent::MouseButtonRelease);
    if (!waitFor([&] { return findItem(window, "PlayerView") != nullptr; }, 30)) {
        std::fprintf(stderr, "the player did not open\n");
        return 1;
    }
    const qint64 made = monotonicNanoseconds();
    window->update();
    const auto shown = frames.swapAfter(made);
    if (!shown) {
        std::fprintf(stderr, "no frame showed the player\n");
        return 1;
    }
    const double processor = static_cast<double>(processorNanoseconds() - processorStart) / 1e6;
    // The player draws as long as the song plays (its slider and times): its memory alone says
    // when it has settled.
    if (!frames.settle(0)) {
        std::fprintf(stderr, "the player did not settle\n");
        return 1;
    }
    const double settled = static_cast<double>(monotonicNanoseconds() - start) / 1e6;
    const double grown = writtenKiB() - before;

    PlayerEnvironment::shared().setIsPlayerPresented(false);
    if (!waitFor([&] { return findItem(window, "PlayerView") == nullptr; }, 30) || !frames.settle(0)) {
        std::fprintf(stderr, "the player did not close\n");
        return 1;
    }
    const double closed = writtenKiB() - before;
    std::printf("case %d %.1f %.1f %.1f %.0f %.0f\n", songs, static_cast<double>(*shown - start) / 1e6, processor,
        settled, grown, closed);
    return 0;
}

struct Figures {
    QList<double> firstFrame;
    QList<double> processor;
    QList<double> settled;
    QList<double> growth;
    QList<double> closed;
};

void printSeries(const char* name, const QList<double>& values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-44s %9.1f %9.1f %9.1f\n", name, *low, median(values), *high);
}
} // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption shortOption(
        QStringLiteral("short"), QStringLiteral("Songs in the short list"), QStringLiteral("count"), "10");
    const QCommandLineOption longOption(
        QStringLiteral("long"), QStringLiteral("Songs in the long list"), QStringLiteral("count"), "50000");
    const QCommandLineOption filesOption(QStringLiteral("files"),
        QStringLiteral("Files of the generated library, linked as often as the long list needs"),
        QStringLiteral("count"), "5000");
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Runs of each case"), QStringLiteral("count"), "3");
    const QCommandLineOption caseOption(
        QStringLiteral("case"), QStringLiteral("Runs one case in this process"), QStringLiteral("songs"));
    const QStringList arguments = parseBenchCommandLine(parser, QStringLiteral("Player benchmark"),
        { { QStringLiteral("library"), QStringLiteral("Folder of the generated library") } },
        { shortOption, longOption, filesOption, runsOption, caseOption });
    const QString library = QDir(arguments[0]).absolutePath();
    if (parser.isSet(caseOption))
        return runCase(library, parser.value(caseOption).toInt());

    if (!ensureLibrary(library, parser.value(filesOption).toInt()))
        return 1;
    const QList<int> cases = { parser.value(shortOption).toInt(), parser.value(longOption).toInt() };
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QMap<int, Figures> figures;
    for (int run = 0; run < runs; ++run) {
        // The order alternates, so neither case always runs just after the other.
        for (int i = 0; i < 2; ++i) {
            const int songs = cases[(i + run) % 2];
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(
                QCoreApplication::applicationFilePath(), { QStringLiteral("--case"), QString::number(songs), library });
            if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
                std::fprintf(stderr, "the case of %d songs failed\n", songs);
                return 1;
            }
            const QList<QByteArray> line = process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
            if (line.size() != 7 || line[0] != "case") {
                std::fprintf(stderr, "the case of %d songs printed no figures\n", songs);
                return 1;
            }
            Figures& f = figures[songs];
            f.firstFrame.append(line[2].toDouble());
            f.processor.append(line[3].toDouble());
            f.settled.append(line[4].toDouble());
            f.growth.append(line[5].toDouble() / 1024);
            f.closed.append(line[6].toDouble() / 1024);
        }
    }
    std::printf("a tap on the first song, %d runs of each case      %9s %9s %9s\n", runs, "min", "median", "max");
    for (const int songs : cases) {
        const Figures& f = figures[songs];
        std::printf("%d songs\n", songs);
        printSeries("ms to the first frame showing the player", f.firstFrame);
        printSeries("processor ms meanwhile (all threads)", f.processor);
        printSeries("ms until settled", f.settled);
        printSeries("MiB written memory grown, player open", f.growth);
        printSeries("MiB grown, player closed", f.closed);
    }
    const Figures& shortList = figures[cases[0]];
    const Figures& longList = figures[cases[1]];
    std::printf("%d / %d songs (medians): first frame %.2f (target 1.2), processor %.2f, settled %.2f\n", cases[1],
        cases[0], median(longList.firstFrame) / median(shortList.firstFrame),
        median(longList.processor) / median(shortList.processor), median(longList.settled) / median(shortList.settled));
    std::printf("memory growth at %d songs: %.1f MiB open (target under 32), %.1f MiB after closing\n", cases[1],
        median(longList.growth), median(longList.closed));
    return 0;
}
