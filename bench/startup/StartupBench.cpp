// Start-up benchmark: the time from the start of a process to the first frame it draws, for the app
// and for a bare Qt Quick window built with the same Qt, run alternately; then the app again with
// a library of thousands of songs, to the first frame that shows the Songs list, next to the time
// building the same songs' records takes in one thread. The clock is stamped just before the
// process is started; the processes stamp their frames on the same clock when they are swapped
// (TUNEVALE_FRAME_STAMPS). The page cache is warm: each program runs once before the timed runs.

#include "library/LibraryScan.h"
#include "platform/core/FreedMemory.h"
#include "store/SongMetadataCache.h"

#include "BenchCommandLine.h"
#include "BenchHome.h"
#include "ScanLibrary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <tuple>

extern char** environ;

namespace {
const QByteArray firstFrame = "first frame";
const QByteArray songsShown = "Songs list shown";
const QByteArray stampPrefix = "frame stamp: ";

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct Run {
    // Milliseconds from the start of the process to each milestone's frame.
    QMap<QByteArray, double> milestones;
    // When the first frame was swapped: shared libraries mapped, processor time of all threads
    // (ms) and page faults served without reading the disk.
    int libraries = 0;
    double cpu = 0;
    double faults = 0;
};

int mappedLibraries(pid_t pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    QSet<QByteArray> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QByteArray path = line.mid(line.indexOf('/'));
        if (line.contains('/') && (path.endsWith(".so") || path.contains(".so.")))
            files.insert(path);
    }
    return static_cast<int>(files.size());
}

// Processor time in milliseconds and minor page faults of a running process, all threads.
std::pair<double, double> usage(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return {};
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return { (fields[11].toDouble() + fields[12].toDouble()) * 1000 / ticks, fields[7].toDouble() };
}

// The environment of this process with `overrides` in place of the same names.
QList<QByteArray> environmentWith(const QMap<QByteArray, QByteArray>& overrides)
{
    QList<QByteArray> entries;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (!overrides.contains(text.left(text.indexOf('='))))
            entries.append(text);
    }
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        entries.append(it.key() + '=' + it.value());
    return entries;
}

// Starts `command` (a program and its arguments) in `home` and reads its stamps until every one of
// `wanted` has come, then ends it. None when it ends first or takes longer than a minute.
std::optional<Run> launch(const QList<QByteArray>& command, const QString& home, const QList<QByteArray>& wanted)
{
    const QByteArray& program = command.constFirst();
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const QList<QByteArray> environment = environmentWith({ { "TUNEVALE_HOME", QFile::encodeName(home) },
        { "TUNEVALE_FRAME_STAMPS", "1" }, { "TUNEVALE_AUDIO_OUTPUT", "null" } });
    std::vector<char*> envp;
    for (const QByteArray& entry : environment)
        envp.push_back(const_cast<char*>(entry.constData()));
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const QByteArray& argument : command)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    const qint64 start = monotonicNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        std::fprintf(stderr, "cannot start %s\n", program.constData());
        return std::nullopt;
    }

    Run run;
    QByteArray buffer;
    const qint64 deadline = start + 60'000'000'000LL;
    const auto stamped = [&] {
        return std::all_of(
            wanted.begin(), wanted.end(), [&](const QByteArray& m) { return run.milestones.contains(m); });
    };
    while (!stamped()) {
        pollfd readable { channel[0], POLLIN, 0 };
        const qint64 left = (deadline - monotonicNanoseconds()) / 1'000'000;
        if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) <= 0)
            break;
        char chunk[4096];
        const ssize_t got = ::read(channel[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        buffer.append(chunk, got);
        for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n')) {
            const QByteArray line = buffer.left(end);
            buffer.remove(0, end + 1);
            if (!line.startsWith(stampPrefix))
                continue;
            const qsizetype space = line.lastIndexOf(' ');
            const QByteArray milestone = line.mid(stampPrefix.size(), space - stampPrefix.size());
            run.milestones.insert(milestone, static_cast<double>(line.mid(space + 1).toLongLong() - start) / 1e6);
            if (milestone == firstFrame) {
                run.libraries = mappedLibraries(pid);
                std::tie(run.cpu, run.faults) = usage(pid);
            }
        }
    }
    ::close(channel[0]);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!stamped()) {
        std::fprintf(stderr, "%s ended or took over a minute before its frames were stamped\n", program.constData());
        return std::nullopt;
    }
    return run;
}

struct Series {
    const char* name;
    QList<double> values;
};

void printSeries(const Series& series)
{
    const auto [low, high] = std::minmax_element(series.values.begin(), series.values.end());
    std::printf("  %-44s %8.1f %8.1f %8.1f\n", series.name, *low, median(series.values), *high);
}

void printHeader(const char* title)
{
    std::printf("%s\n  %-44s %8s %8s %8s\n", title, "ms from the start of the process", "min", "median", "max");
}

// Builds the song records of every song under `folder` as the Songs list does; in a new process
// FFmpeg is loaded on the first file, as in the app.
double millisecondsBuildingRecords(const QString& folder)
{
    SongMetadataCache::shared().removeAll();
    const qint64 start = monotonicNanoseconds();
    [[maybe_unused]] const QList<songInfoModel> records = allSongs(folder);
    return static_cast<double>(monotonicNanoseconds() - start) / 1e6;
}

// The same in a process of its own, as the app builds them after its start.
double millisecondsBuildingRecordsInANewProcess(const QString& folder)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--build-records"), folder });
    process.waitForFinished(-1);
    return process.readAllStandardOutput().trimmed().toDouble();
}

// One of the programs started alternately, and what its first frames took.
struct Program {
    const char* name;
    QList<QByteArray> command;
    Series frame;
    Series cpu;
    Series faults;
    int libraries = 0;

    bool runIn(const QString& home)
    {
        const auto run = launch(command, home, { firstFrame });
        if (!run)
            return false;
        frame.values.append(run->milestones[firstFrame]);
        cpu.values.append(run->cpu);
        faults.values.append(run->faults);
        libraries = run->libraries;
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    fixHeapThresholds();
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Timed runs of each program"), QStringLiteral("count"), "10");
    const QCommandLineOption songsOption(QStringLiteral("songs"),
        QStringLiteral("Songs in the library; 0 times the first frame only"), QStringLiteral("count"), "5000");
    const QCommandLineOption recordsOption(QStringLiteral("build-records"),
        QStringLiteral("Only print the milliseconds building the song records of a folder takes"),
        QStringLiteral("folder"));
    const QStringList arguments = parseBenchCommandLine(parser, QStringLiteral("Start-up benchmark"),
        { { QStringLiteral("app"), QStringLiteral("The app's executable") },
            { QStringLiteral("reference"), QStringLiteral("The reference windows' executable") },
            { QStringLiteral("library"), QStringLiteral("Folder of the generated library") } },
        { runsOption, songsOption, recordsOption }, &recordsOption);
    if (parser.isSet(recordsOption)) {
        std::printf("%.1f\n", millisecondsBuildingRecords(parser.value(recordsOption)));
        return 0;
    }
    const QByteArray app = QFile::encodeName(QFileInfo(arguments[0]).absoluteFilePath());
    const QByteArray reference = QFile::encodeName(QFileInfo(arguments[1]).absoluteFilePath());
    const QString library = QDir(arguments[2]).absolutePath();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int songs = parser.value(songsOption).toInt();

    QTemporaryDir work;
    const QString emptyHome = work.filePath(QStringLiteral("empty"));
    const QString libraryHome = work.filePath(QStringLiteral("library"));
    prepareHome(emptyHome);
    prepareHome(libraryHome);
    if (songs > 0 && (!ensureLibrary(library, songs) || !fillSongStore(libraryHome, library)))
        return 1;

    Program programs[] = {
        { "bare Qt Quick window", { reference, "bare" }, {}, {}, {} },
        { "Qt Quick Controls screen (peer)", { reference, "controls" }, {}, {}, {} },
        { "Tunevale", { app }, {}, {}, {} },
    };
    Program& bare = programs[0];
    Program& peer = programs[1];
    Program& tunevale = programs[2];
    // Untimed: fills the page cache and lets the app set up its homes.
    for (const Program& program : programs) {
        if (!launch(program.command, emptyHome, { firstFrame }))
            return 1;
    }
    if (songs > 0 && !launch(tunevale.command, libraryHome, { firstFrame, songsShown }))
        return 1;
    for (int i = 0; i < runs; ++i) {
        for (Program& program : programs) {
            if (!program.runIn(emptyHome))
                return 1;
        }
    }

    const QString store = libraryHome + QStringLiteral("/Documents/Transfer");
    Series libraryFrame { "Tunevale, first frame", {} };
    Series listShown { "Tunevale, Songs list shown", {} };
    Series listAfterFrame { "Songs list shown, after the first frame", {} };
    Series recordBuild { "song records built, new process (reference)", {} };
    Series warmRecordBuild { "song records built, FFmpeg already loaded", {} };
    const qsizetype listed = walk(store).size();
    for (int i = 0; songs > 0 && i < runs; ++i) {
        const auto run = launch(tunevale.command, libraryHome, { firstFrame, songsShown });
        if (!run)
            return 1;
        libraryFrame.values.append(run->milestones[firstFrame]);
        listShown.values.append(run->milestones[songsShown]);
        listAfterFrame.values.append(run->milestones[songsShown] - run->milestones[firstFrame]);
        recordBuild.values.append(millisecondsBuildingRecordsInANewProcess(store));
        warmRecordBuild.values.append(millisecondsBuildingRecords(store));
    }

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("platform %s%s, %d runs of each program, alternating, page cache warm\n\n",
        platform.isEmpty() ? "default" : platform.constData(),
        qEnvironmentVariableIsEmpty("DISPLAY") ? "" : qPrintable(QStringLiteral(" on DISPLAY ") + qgetenv("DISPLAY")),
        runs);
    printHeader("First frame, empty library");
    for (const Program& program : programs)
        printSeries({ program.name, program.frame.values });
    std::printf("  Tunevale / bare window (medians)             %6.2f  (target 1.4)\n",
        median(tunevale.frame.values) / median(bare.frame.values));
    std::printf("  Tunevale / peer screen (medians)             %6.2f  (target 1.1)\n",
        median(tunevale.frame.values) / median(peer.frame.values));
    std::printf("  what limits it, at the first frame:\n");
    std::printf("  %-44s %8s %8s %8s\n", "processor time (ms, all threads)", "min", "median", "max");
    for (const Program& program : programs)
        printSeries({ program.name, program.cpu.values });
    std::printf("  %-44s %8s %8s %8s\n", "minor page faults", "min", "median", "max");
    for (const Program& program : programs)
        printSeries({ program.name, program.faults.values });
    std::printf("  shared libraries mapped: bare window %d, peer screen %d, Tunevale %d\n", bare.libraries,
        peer.libraries, tunevale.libraries);
    if (songs == 0)
        return 0;
    std::printf("\n");
    printHeader(qPrintable(QStringLiteral("Library of %1 songs").arg(listed)));
    printSeries(libraryFrame);
    printSeries(listShown);
    printSeries(listAfterFrame);
    printSeries(recordBuild);
    printSeries(warmRecordBuild);
    std::printf("  list after first frame / record build        %6.2f  (target 0.25)\n",
        median(listAfterFrame.values) / median(recordBuild.values));
    return 0;
}
