// Memory benchmark: what the app holds once its first screen has settled, against the peer of that
// screen made of stock Qt Quick Controls (the start-up benchmark's reference window), run
// alternately; then the app with a library of thousands of songs, once building their records and
// once reading them back from the records file at a second launch, and what each song adds; and
// the heap the song records themselves hold, built in a process of its own.
// The figure compared is the memory the process has written (Anonymous of /proc/PID/smaps_rollup:
// its heap, stacks and the pages of mapped files it changed); the resident and proportional sizes
// are printed beside it, but they count shared libraries, whose share moves with whatever else
// the machine runs, and a freshly linked executable's pages, dirty in the page cache until written
// back.

#include "library/LibraryScan.h"
#include "platform/core/FreedMemory.h"
#include "store/SongMetadataCache.h"

#include "BenchCommandLine.h"
#include "BenchHome.h"
#include "ScanLibrary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>

namespace {
const QByteArray firstFrame = "first frame";
const QByteArray songsShown = "Songs list shown";

// KiB figures of one process.
struct Sample {
    double written = 0;
    double rss = 0;
    double pss = 0;
    // Written memory by the kind of mapping: "heap", "anonymous", "stacks", "files".
    QMap<QByteArray, double> parts;
    int threads = 0;
};

QMap<QByteArray, double> fieldsOf(const QByteArray& text)
{
    QMap<QByteArray, double> fields;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.endsWith(" kB"))
            fields.insert(line.left(colon), line.mid(colon + 1).chopped(3).trimmed().toDouble());
    }
    return fields;
}

QByteArray readProc(qint64 pid, const char* file)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
}

// The written memory of each mapping, summed by kind.
QMap<QByteArray, double> partsOf(qint64 pid)
{
    QMap<QByteArray, double> parts;
    QByteArray kind;
    for (const QByteArray& line : readProc(pid, "smaps").split('\n')) {
        const qsizetype dash = line.indexOf('-');
        if (dash > 0 && line.indexOf(' ') > dash) {
            const QList<QByteArray> columns = line.simplified().split(' ');
            const QByteArray name = columns.size() > 5 ? columns[5] : QByteArray();
            kind = name == "[heap]"                                  ? "heap"
                : name.isEmpty()                                     ? "anonymous"
                : name.startsWith("[stack") || name.startsWith("[v") ? "stacks"
                : name.startsWith('/')                               ? "files"
                                                                     : "other";
        } else if (line.startsWith("Anonymous:")) {
            parts[kind] += fieldsOf(line).value("Anonymous");
        }
    }
    return parts;
}

Sample sampleOf(qint64 pid)
{
    const QMap<QByteArray, double> rollup = fieldsOf(readProc(pid, "smaps_rollup"));
    Sample sample { rollup.value("Anonymous"), rollup.value("Rss"), rollup.value("Pss"), partsOf(pid), 0 };
    for (const QByteArray& line : readProc(pid, "status").split('\n')) {
        if (line.startsWith("Threads:"))
            sample.threads = line.mid(8).trimmed().toInt();
    }
    return sample;
}

// Starts `program` in `home`, waits for the stamps of `wanted`, then for its written memory to
// stay within 64 KiB for a second (at most 20 s), and samples it. None when it ends first or
// takes longer than two minutes.
std::optional<Sample> settledSample(
    const QString& program, const QStringList& arguments, const QString& home, const QList<QByteArray>& wanted)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TUNEVALE_HOME"), home);
    environment.insert(QStringLiteral("TUNEVALE_FRAME_STAMPS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TUNEVALE_AUDIO_OUTPUT"), QStringLiteral("null"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    process.start(program, arguments);
    process.waitForStarted();
    QList<QByteArray> missing = wanted;
    QElapsedTimer clock;
    clock.start();
    while (!missing.isEmpty() && process.state() == QProcess::Running && clock.elapsed() < 120'000) {
        process.waitForReadyRead(1000);
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            missing.removeIf([&](const QByteArray& milestone) { return line.contains(": " + milestone + ' '); });
        }
    }
    std::optional<Sample> sample;
    if (missing.isEmpty()) {
        QElapsedTimer settling;
        settling.start();
        Sample last = sampleOf(process.processId());
        int steady = 0;
        while (steady < 4 && settling.elapsed() < 20'000) {
            QThread::msleep(250);
            const Sample now = sampleOf(process.processId());
            steady = std::abs(now.written - last.written) <= 64 ? steady + 1 : 0;
            last = now;
        }
        sample = last;
    } else {
        std::fprintf(stderr, "%s ended or took over two minutes before its frames were stamped\n", qPrintable(program));
    }
    process.terminate();
    if (!process.waitForFinished(10'000))
        process.kill();
    process.waitForFinished();
    return sample;
}

// The samples of one program in one home, printed as min/median/max in MiB.
struct Series {
    QString name;
    QList<Sample> samples;

    [[nodiscard]] QList<double> values(double Sample::*field) const
    {
        QList<double> values;
        for (const Sample& sample : samples)
            values.append(sample.*field / 1024);
        return values;
    }

    [[nodiscard]] double medianOf(double Sample::*field) const { return median(values(field)); }

    [[nodiscard]] double medianPart(const QByteArray& kind) const
    {
        QList<double> values;
        for (const Sample& sample : samples)
            values.append(sample.parts.value(kind) / 1024);
        return median(values);
    }

    void print() const
    {
        const QList<double> dirty = values(&Sample::written);
        const auto [low, high] = std::minmax_element(dirty.begin(), dirty.end());
        std::printf("  %-42s %7.1f %7.1f %7.1f   %7.1f %7.1f   heap %5.1f anon %5.1f stacks %4.1f files %4.1f  "
                    "threads %d\n",
            qPrintable(name), *low, median(dirty), *high, medianOf(&Sample::rss), medianOf(&Sample::pss),
            medianPart("heap"), medianPart("anonymous"), medianPart("stacks"), medianPart("files"),
            samples.constLast().threads);
    }
};

// Heap bytes in use in this process, all arenas and mapped blocks.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

// Builds the records of the songs under `folder` as the Songs list does, in this process, and
// prints the heap they hold: with the list of songs, and the records alone once the list is gone.
void printRecordsHeap(const QString& folder)
{
    QTemporaryDir home;
    qputenv("TUNEVALE_HOME", QFile::encodeName(home.path()));
    // FFmpeg loads with the first file read, once per process: not a record's.
    std::ignore = songInfoModel::init(walk(folder).constFirst());
    SongMetadataCache::shared().removeAll();
    malloc_trim(0);
    const qint64 before = heapInUse();
    qint64 withList = 0;
    {
        const QList<songInfoModel> songs = allSongs(folder);
        withList = heapInUse() - before;
    }
    std::printf("%lld %lld\n", static_cast<long long>(withList), static_cast<long long>(heapInUse() - before));
}

// The same in a process of its own: bytes with the list and of the records alone.
std::optional<std::pair<double, double>> recordsHeap(const QString& folder)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--records-heap"), folder });
    process.waitForFinished(-1);
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2)
        return std::nullopt;
    return std::pair { figures[0].toDouble(), figures[1].toDouble() };
}

void printHeader(const char* title)
{
    std::printf("%s\n  %-42s %7s %7s %7s   %7s %7s   written memory by mapping (medians)\n", title,
        "MiB: written memory", "min", "median", "max", "RSS", "PSS");
}
} // namespace

int main(int argc, char** argv)
{
    fixHeapThresholds();
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Runs of each program"), QStringLiteral("count"), "5");
    const QCommandLineOption filesOption(QStringLiteral("files"),
        QStringLiteral("Files of a generated library; 0 measures the empty library only"), QStringLiteral("count"),
        "5000");
    const QCommandLineOption copiesOption(QStringLiteral("copies"),
        QStringLiteral("Copies of the library linked into the app's song store"), QStringLiteral("count"), "4");
    const QCommandLineOption recordsOption(QStringLiteral("records-heap"),
        QStringLiteral("Only print the heap the song records of a folder hold, with their list and alone"),
        QStringLiteral("folder"));
    const QStringList arguments = parseBenchCommandLine(parser, QStringLiteral("Memory benchmark"),
        { { QStringLiteral("app"), QStringLiteral("The app's executable") },
            { QStringLiteral("reference"), QStringLiteral("The reference windows' executable") },
            { QStringLiteral("library"),
                QStringLiteral(
                    "Folder of the generated library: made there when missing or empty, else used read-only") } },
        { runsOption, filesOption, copiesOption, recordsOption }, &recordsOption);
    if (parser.isSet(recordsOption)) {
        printRecordsHeap(parser.value(recordsOption));
        return 0;
    }
    const QString app = QFileInfo(arguments[0]).absoluteFilePath();
    const QString reference = QFileInfo(arguments[1]).absoluteFilePath();
    const QString library = QDir(arguments[2]).absolutePath();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int files = parser.value(filesOption).toInt();
    const int copies = std::max(1, parser.value(copiesOption).toInt());

    QTemporaryDir work;
    const QString emptyHome = work.filePath(QStringLiteral("empty"));
    const QString libraryHome = work.filePath(QStringLiteral("library"));
    prepareHome(emptyHome);
    prepareHome(libraryHome);
    if (files > 0 && (!ensureLibrary(library, files) || !fillSongStore(libraryHome, library, copies)))
        return 1;
    const QString recordsFile = libraryHome + QStringLiteral("/Caches/SongRecords");
    const qsizetype songs = files > 0 ? walk(libraryHome + QStringLiteral("/Documents/Transfer")).size() : 0;

    Series tunevale { QStringLiteral("Tunevale"), {} };
    Series peer { QStringLiteral("Qt Quick Controls screen (peer)"), {} };
    Series built { QStringLiteral("Tunevale, records built at this launch"), {} };
    Series readBack { QStringLiteral("Tunevale, records read back"), {} };
    // Untimed: fills the page cache and lets the app set up its home.
    if (!settledSample(app, {}, emptyHome, { firstFrame }))
        return 1;
    for (int i = 0; i < runs; ++i) {
        const auto ours = settledSample(app, {}, emptyHome, { firstFrame });
        const auto theirs = settledSample(reference, { QStringLiteral("controls") }, emptyHome, { firstFrame });
        if (!ours || !theirs)
            return 1;
        tunevale.samples.append(*ours);
        peer.samples.append(*theirs);
        if (songs == 0)
            continue;
        QFile::remove(recordsFile);
        const auto building = settledSample(app, {}, libraryHome, { firstFrame, songsShown });
        const auto reading = settledSample(app, {}, libraryHome, { firstFrame, songsShown });
        if (!building || !reading)
            return 1;
        built.samples.append(*building);
        readBack.samples.append(*reading);
    }

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("platform %s, %d runs of each, alternating; settled: written memory steady for a second\n\n",
        platform.isEmpty() ? "default" : platform.constData(), runs);
    printHeader("Empty library, first screen shown");
    tunevale.print();
    peer.print();
    const double empty = tunevale.medianOf(&Sample::written);
    std::printf(
        "  Tunevale / peer (medians)                  %7.2f  (target 1.15)\n", empty / peer.medianOf(&Sample::written));
    if (songs == 0)
        return 0;
    std::printf("\n");
    printHeader(qPrintable(QStringLiteral("Library of %1 songs, Songs list shown").arg(songs)));
    built.print();
    readBack.print();
    const auto perSong = [&](const Series& series) {
        return (series.medianOf(&Sample::written) - empty) * 1024 * 1024 / static_cast<double>(songs);
    };
    std::printf("  above the empty library, a song: records built %.0f bytes, read back %.0f bytes (target 2048)\n",
        perSong(built), perSong(readBack));
    std::printf("  records file: %.1f MiB\n", static_cast<double>(QFileInfo(recordsFile).size()) / (1 << 20));
    const auto heap = recordsHeap(libraryHome + QStringLiteral("/Documents/Transfer"));
    if (!heap)
        return 1;
    std::printf("  heap the records hold, built in a process of their own: %.0f bytes a song alone (target 2048), "
                "%.0f with the list of songs\n",
        heap->second / static_cast<double>(songs), heap->first / static_cast<double>(songs));
    return 0;
}
