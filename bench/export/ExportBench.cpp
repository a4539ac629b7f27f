// Export and import benchmark, each against a reference measured on the same files in the same
// run: the M4A export of a 5-minute MP3 and FLAC against the ffmpeg command line encoding the same
// file to AAC at the same bit rate, and the import of many large picked files at once against a
// cp of the same files, with the import's peak resident memory above what the process held before.

#include "import/local/LocalImportManager.h"

#include "generator/AudioFixture.h"
#include "platform/audio/M4AExport.h"

#include "BenchCommandLine.h"
#include "SecondsOf.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>

extern "C" {
#include <libavutil/log.h>
}

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {
// Runs of one measurement, in seconds.
struct Times {
    // Seconds of each run, in the order the runs happened; min, max and median read this list
    // directly, so they need at least one value.
    QList<double> values;

    [[nodiscard]] double min() const { return *std::min_element(values.begin(), values.end()); }
    [[nodiscard]] double max() const { return *std::max_element(values.begin(), values.end()); }
    [[nodiscard]] double median() const
    {
        // Sorts a copy, so values keeps its run order.
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        // An odd count takes the middle value; an even one averages the two middle values, e.g.
        // {1, 2, 3, 4}: n = 4, (sorted[1] + sorted[2]) / 2 = 2.5.
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    // "min / median / max s".
    [[nodiscard]] QByteArray text() const
    {
        // Two decimals each, e.g. "1.23 / 1.30 / 1.41 s", as UTF-8 so printf can take it with %s.
        return QStringLiteral("%1 / %2 / %3 s")
            .arg(min(), 0, 'f', 2)
            .arg(median(), 0, 'f', 2)
            .arg(max(), 0, 'f', 2)
            .toUtf8();
    }
};

// Prints the message and exits with status 1, so callers need no error path; being noreturn also
// lets statusKiB end after its loop without a return.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

// The tool's stderr is forwarded so its errors show, and its stdout is discarded; the wait has no
// timeout, and a failed start, a crash or a non-zero exit code all end the bench.
void run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 failed").arg(program));
}

// A chord that swells and fades under a layer of noise: as busy for the encoder as music is.
float music(double t, int channel)
{
    // Four sines; the fourth is 2 Hz higher on channel 1, so the two channels differ.
    double chord = 0;
    for (const double hz : { 220.0, 277.2, 329.6, 440.0 + 2 * channel })
        chord += std::sin(2 * std::numbers::pi * hz * t);
    // Ranges from 0.2 to 1.0 over a 4-second period (0.25 Hz).
    const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.25 * t);
    // The sample index times two plus the channel gives each sample of each channel its own input,
    // so the noise is the same for a given t and channel at every call and in every run.
    auto n = static_cast<uint64_t>(std::llround(t * 44100)) * 2 + static_cast<uint64_t>(channel);
    n = (n ^ (n >> 30)) * 0xbf58476d1ce4e5b9ULL;
    n = (n ^ (n >> 27)) * 0x94d049bb133111ebULL;
    // The top 53 bits scaled to [0, 1), then to [-1, 1).
    const double noise = static_cast<double>(n >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
    // At most 4 × 0.06 + 0.05 = 0.29 in amplitude, well inside the float range of -1 to 1.
    return static_cast<float>(0.06 * chord * swell + 0.05 * noise);
}

AttachedPicture cover()
{
    // A 600-pixel gradient with 300 small coloured squares on it, so the JPEG has detail to
    // encode; the positions wrap modulo 600 and stay inside the image.
    QImage image = diagonalGradient(600, QColor(40, 90, 160), QColor(230, 160, 60));
    QPainter painter(&image);
    for (int i = 0; i < 300; ++i)
        painter.fillRect((i * 7919) % 600, (i * 104729) % 600, 16, 16, QColor::fromHsv(i * 13 % 360, 120, 200));
    painter.end();
    return encodedPicture(image, AttachedPicture::Format::Jpeg, 85);
}

void exportBenchmark(const QDir& work, double seconds, int runs)
{
    const AttachedPicture picture = cover();
    std::printf("export of %.0f s of stereo 44.1 kHz audio with title, artist, album and a %lld KiB cover, "
                "%d runs each, alternating; min / median / max, ratios of the medians\n",
        seconds, picture.data.size() / 1024, runs);
    std::printf("  reference: ffmpeg -i SOURCE -c:a aac -b:a 256k -c:v copy -movflags +faststart OUT.m4a\n");
    // The reference's time includes loading FFmpeg's libraries, which the export does not pay.
    Times startTimes;
    // Timed on its own, so the second ratio printed below can take ffmpeg's median start-up off
    // its median.
    for (int i = 0; i < runs; ++i)
        startTimes.values.append(secondsOf([] { run(QStringLiteral("ffmpeg"), { "-v", "error", "-version" }); }));
    std::printf("  ffmpeg start-up (ffmpeg -version): %s\n", startTimes.text().constData());
    // For each format the fixture is written once; then every run times the export and ffmpeg back
    // to back, so both see the same state of the machine.
    for (const char* extension : { "mp3", "flac" }) {
        const QString source = work.filePath(u"source."_qs + QLatin1String(extension));
        const QString error = writeAudioFixture(source,
            { .durationSeconds = seconds,
                .signal = music,
                .tags = { { "title", "Long Song" }, { "artist", "Bench Band" }, { "album", "Timings" } },
                .pictures = { picture } });
        if (!error.isEmpty())
            fail(error);
        const QString ours = work.filePath("ours.m4a");
        const QString theirs = work.filePath("ffmpeg.m4a");
        Times exportTimes;
        Times ffmpegTimes;
        for (int i = 0; i < runs; ++i) {
            // The export's output is removed before each run, while ffmpeg overwrites its own
            // because of -y.
            QFile::remove(ours);
            exportTimes.values.append(secondsOf([&] {
                // A failed export ends the whole bench from inside the timed lambda.
                if (exportM4A(source, ours) != StagedWrite::Written)
                    fail(QStringLiteral("the export of %1 failed").arg(source));
            }));
            ffmpegTimes.values.append(secondsOf([&] {
                run(QStringLiteral("ffmpeg"),
                    { "-nostdin", "-v", "error", "-y", "-i", source, "-c:a", "aac", "-b:a", "256k", "-c:v", "copy",
                        "-movflags", "+faststart", theirs });
            }));
        }
        // The sizes are those of the last run's outputs.
        std::printf("  %-5s source %5.1f MiB, export %5.1f MiB, ffmpeg %5.1f MiB\n", extension,
            static_cast<double>(QFileInfo(source).size()) / (1 << 20),
            static_cast<double>(QFileInfo(ours).size()) / (1 << 20),
            static_cast<double>(QFileInfo(theirs).size()) / (1 << 20));
        // E.g. an export median of 2.2 s, an ffmpeg median of 2.0 s and a start-up of 0.1 s print
        // a ratio of 1.10 and 2.2 / 1.9 ≈ 1.16 without start-up.
        std::printf("        export %s, ffmpeg %s: ratio %.2f (target 1.1), without ffmpeg's start-up %.2f\n",
            exportTimes.text().constData(), ffmpegTimes.text().constData(), exportTimes.median() / ffmpegTimes.median(),
            exportTimes.median() / (ffmpegTimes.median() - startTimes.median()));
    }
}

// Returns the first number after "key:" in /proc/self/status, e.g. "VmRSS:   123456 kB" gives
// 123456; the colon keeps the key from matching a longer name; a missing key ends the bench.
long statusKiB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read /proc/self/status"));
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').constFirst().toLong();
    }
    fail(QStringLiteral("no %1 in /proc/self/status").arg(QString::fromLatin1(key)));
}

// From here on the peak resident memory starts at the present one.
void resetPeak()
{
    // The write must take exactly one byte; after it, the VmHWM that statusKiB reads counts up
    // from the present resident size.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        fail(QStringLiteral("cannot reset the peak resident memory"));
}

// Deletes the folder and everything in it, then recreates it along with any missing parents.
void emptyFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

QStringList makeImportFiles(const QDir& folder, int count, qsizetype bytes)
{
    // One random buffer is reused for every file; the fixed seed gives the same content in every
    // run.
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator generator(16);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), bytes / 4);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Names are zero-padded to three digits, e.g. "Song 007.mp3".
        const QString path = folder.filePath(QStringLiteral("Song %1.mp3").arg(i, 3, 10, QLatin1Char('0')));
        QFile file(path);
        // Each file starts with its number, so that no two are alike.
        std::copy_n(reinterpret_cast<const char*>(&i), sizeof i, data.data());
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != bytes)
            fail(QStringLiteral("cannot write %1").arg(path));
        paths.append(path);
    }
    return paths;
}

void checkCopies(const QStringList& sources, const QString& folder)
{
    // Hidden files count too, so any stray file in the folder fails the check.
    const QStringList copied = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (copied.size() != sources.size())
        fail(QStringLiteral("%1 holds %2 files, not %3").arg(folder).arg(copied.size()).arg(sources.size()));
    for (const QString& source : sources) {
        QFile original(source);
        QFile copy(QDir(folder).filePath(QFileInfo(source).fileName()));
        // Each copy is found by its source's file name and must match it byte for byte; this runs
        // after VmHWM is read, so these reads add nothing to the figure.
        if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::ReadOnly)
            || original.readAll() != copy.readAll())
            fail(QStringLiteral("the copy of %1 differs").arg(source));
    }
}

void importBenchmark(const QDir& work, int count, int mebibytes, int runs)
{
    const QString sources = work.filePath("picked");
    const QString cpTarget = work.filePath("cp");
    emptyFolder(sources);
    // The shift is done in qsizetype, so sizes of 2048 MiB and more do not overflow an int.
    const QStringList paths = makeImportFiles(QDir(sources), count, qsizetype(mebibytes) << 20);
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // The store lies under TUNEVALE_HOME, which main sets to work/home.
    const QString store = work.filePath("home/Documents/Transfer");

    // One manager serves every run; onFinished is replaced in each run so that it quits that run's
    // loop.
    LocalImportManager manager;
    Times importTimes;
    Times cpTimes;
    QList<double> growths;
    // Each pass starts with the other's copies gone and nothing left for the disk to write.
    for (int i = 0; i < runs; ++i) {
        // The store is emptied so each import copies every file anew, and sync flushes earlier
        // writes so they are not charged to the next timing.
        emptyFolder(store);
        emptyFolder(cpTarget);
        ::sync();
        // A single cp process takes every path and then the target folder.
        cpTimes.values.append(secondsOf([&] { run(QStringLiteral("cp"), QStringList(paths) << cpTarget); }));

        // cp's copies are deleted before the import, so the two never share the disk's free space
        // or pending writes.
        emptyFolder(cpTarget);
        ::sync();
        // Resetting right before reading VmRSS makes the growth the import's peak above its start.
        resetPeak();
        const long before = statusKiB("VmRSS");
        importTimes.values.append(secondsOf([&] {
            QEventLoop loop;
            bool finished = false;
            // The callback may run before importFiles returns, so the flag is set and the loop
            // only runs when the import is not done yet.
            manager.onFinished = [&] {
                finished = true;
                loop.quit();
            };
            manager.importFiles(urls);
            if (!finished)
                loop.exec();
        }));
        // KiB to MiB.
        growths.append(static_cast<double>(statusKiB("VmHWM") - before) / 1024);
        checkCopies(paths, store);
    }
    // Total MiB moved per run, e.g. 200 files × 10 MiB = 2000 MiB; divided by a median in seconds
    // it gives MiB/s.
    const double total = double(count) * mebibytes;
    std::printf("import of %d picked files of %d MiB at once into the song store, %d runs each, alternating\n", count,
        mebibytes, runs);
    std::printf(
        "  cp of the same files %s, %.0f MiB/s at the median\n", cpTimes.text().constData(), total / cpTimes.median());
    std::printf("  import               %s, %.0f MiB/s at the median, ratio %.2f (target 1.5)\n",
        importTimes.text().constData(), total / importTimes.median(), importTimes.median() / cpTimes.median());
    std::printf("  peak resident memory above the start of the import, largest of the runs: %.1f MiB "
                "(target < 64 MiB)\n",
        *std::max_element(growths.begin(), growths.end()));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"), QStringLiteral("Length of the exported songs"), QStringLiteral("s"), "300");
    const QCommandLineOption filesOption(
        QStringLiteral("files"), QStringLiteral("Files imported at once"), QStringLiteral("count"), "200");
    const QCommandLineOption sizeOption(
        QStringLiteral("file-mib"), QStringLiteral("Size of each imported file"), QStringLiteral("MiB"), "10");
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Runs of each measurement"), QStringLiteral("count"), "5");
    const QStringList arguments = parseBenchCommandLine(parser, QStringLiteral("Export and import benchmark"),
        { { QStringLiteral("work"), QStringLiteral("An empty folder for the files") } },
        { secondsOption, filesOption, sizeOption, runsOption });

    // FFmpeg's notes on the files (encoder statistics, muxer passes) are not part of the figures.
    av_log_set_level(AV_LOG_ERROR);
    const QDir work(arguments.constFirst());
    // The driver empties folders of its own inside it: it takes only a folder that holds nothing yet.
    if (!work.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        fail(QStringLiteral("%1 is not an empty folder: nothing is written there").arg(work.path()));
    // Set before any import runs, so the manager writes under work/home, where importBenchmark
    // checks the copies.
    qputenv("TUNEVALE_HOME", QFile::encodeName(work.filePath("home")));
    const int runs = parser.value(runsOption).toInt();
    exportBenchmark(work, parser.value(secondsOption).toDouble(), runs);
    // A file count of zero or less skips the import; the export always runs.
    if (const int files = parser.value(filesOption).toInt(); files > 0)
        importBenchmark(work, files, parser.value(sizeOption).toInt(), runs);
    return 0;
}
