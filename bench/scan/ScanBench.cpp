// Library scan benchmark: builds the song records of every file of a library as the Songs tab
// does (allSongs), and sets each pass beside a reference measured on the same files in the same
// run:
//   - the first record build (no records kept) against reading the first 64 KiB of each file;
//   - a rescan of the unchanged library, in the same process and at a new launch (records read
//     back from their file), against a walk of the tree that stats every file;
//   - a rescan after some files changed, which should read those files only;
// with the bytes each pass reads (the process's read calls, /proc/self/io), and ffprobe's records
// on a sample of the files.

#include "library/LibraryScan.h"
#include "platform/core/FreedMemory.h"
#include "store/DurationText.h"
#include "store/SongMetadataCache.h"
#include "store/songInfoModel.h"

#include "BenchCommandLine.h"
#include "ScanLibrary.h"
#include "SecondsOf.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <tuple>

namespace {
void forEachFile(const QStringList& paths, const std::function<void(const QByteArray&)>& work)
{
    for (const QString& path : paths)
        work(QFile::encodeName(path));
}

void readWholeFiles(const QStringList& paths)
{
    QByteArray chunk(1 << 20, '\0');
    forEachFile(paths, [&](const QByteArray& name) {
        const int fd = ::open(name.constData(), O_RDONLY);
        while (fd >= 0 && ::read(fd, chunk.data(), static_cast<size_t>(chunk.size())) > 0) { }
        ::close(fd);
    });
}

void evictFromPageCache(const QStringList& paths)
{
    forEachFile(paths, [](const QByteArray& name) {
        const int fd = ::open(name.constData(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    });
}

// Bytes this process has asked of read calls so far: file contents, whether or not the page cache
// held them.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

// What `find ROOT -exec stat` does, in one process: every entry of the tree listed and stat'ed.
void statWalk(const QString& root)
{
    ::nftw(
        QFile::encodeName(root).constData(), [](const char*, const struct stat*, int, struct FTW*) { return 0; }, 64,
        FTW_PHYS);
}

QString tagOf(const QJsonObject& tags, const QString& key)
{
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    }
    return QStringLiteral("unknown");
}

// Runs ffprobe on each sampled file and counts the records it agrees with.
int probeWithFfprobe(const QStringList& sample, const QList<songInfoModel>& records)
{
    QHash<QString, qsizetype> indexOf;
    for (qsizetype i = 0; i < records.size(); ++i)
        indexOf.insert(*records[i].songLink, i);
    int agreeing = 0;
    for (const QString& path : sample) {
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
            { "-v", "quiet", "-print_format", "json", "-show_entries",
                "format=duration:format_tags=artist,album,genre,title", path });
        probe.waitForFinished(-1);
        const QJsonObject format = QJsonDocument::fromJson(probe.readAllStandardOutput())["format"].toObject();
        const QJsonObject tags = format["tags"].toObject();
        const songInfoModel& record = records[indexOf.value(path)];
        const bool agrees = record.songLength == durationText(format["duration"].toString().toDouble())
            && record.artist == tagOf(tags, "artist") && record.album == tagOf(tags, "album")
            && record.genre == tagOf(tags, "genre") && record.name == tagOf(tags, "title");
        if (agrees)
            ++agreeing;
        else
            std::printf("  ffprobe differs on %s\n", qPrintable(path));
    }
    return agreeing;
}

// Processor time of this process, all threads, user and system.
double processorSeconds()
{
    struct timespec now;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Pass {
    double seconds = std::numeric_limits<double>::max();
    // On a shared machine the wall time also holds waits for a processor; this does not.
    double processor = 0;
    qint64 bytes = 0;

    bool operator<(const Pass& other) const { return seconds < other.seconds; }
};

// `work` timed, with the bytes it read; the best of `runs`, each after `prepare`.
Pass measure(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    Pass best;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const qint64 before = bytesRead();
        const double processorBefore = processorSeconds();
        const double seconds = secondsOf(work);
        best = std::min(best, { seconds, processorSeconds() - processorBefore, bytesRead() - before });
    }
    return best;
}

void printPass(const char* name, const Pass& pass, qsizetype files)
{
    std::printf("  %-46s %9.1f ms %9.1f ms %11.0f files/s %8.1f MiB\n", name, pass.seconds * 1000,
        pass.processor * 1000, static_cast<double>(files) / pass.seconds, static_cast<double>(pass.bytes) / (1 << 20));
}

void printRatio(const char* name, const Pass& pass, const Pass& reference, const char* target)
{
    std::printf("  %-46s %6.2f %9.2f    (target %s)\n", name, pass.seconds / reference.seconds,
        pass.processor / reference.processor, target);
}

// Gives `count` files, spread over the library, a new modification time; answers them.
QStringList touchSome(const QStringList& paths, qsizetype count)
{
    QStringList touched;
    const struct timespec now[2] = { { 0, UTIME_NOW }, { 0, UTIME_NOW } };
    for (qsizetype i = 0; i < count && i < paths.size(); ++i) {
        const QString& path = paths[i * paths.size() / count];
        if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), now, 0) == 0)
            touched.append(path);
    }
    return touched;
}

qint64 sizeOf(const QStringList& paths)
{
    qint64 total = 0;
    for (const QString& path : paths)
        total += QFileInfo(path).size();
    return total;
}
} // namespace

int main(int argc, char** argv)
{
    fixHeapThresholds();
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption filesOption(QStringLiteral("files"), QStringLiteral("Files in a generated library"),
        QStringLiteral("count"), QStringLiteral("5000"));
    const QCommandLineOption sampleOption(QStringLiteral("sample"), QStringLiteral("Files probed with ffprobe"),
        QStringLiteral("count"), QStringLiteral("100"));
    const QCommandLineOption changedOption(QStringLiteral("changed"),
        QStringLiteral("Files touched before the last rescan (generated libraries only)"), QStringLiteral("count"),
        QStringLiteral("100"));
    const QCommandLineOption evictOption(QStringLiteral("evict-page-cache"),
        QStringLiteral("Drop the library from the page cache before the passes that read file contents"));
    const QStringList arguments = parseBenchCommandLine(parser, QStringLiteral("Library scan benchmark"),
        { { QStringLiteral("library"),
            QStringLiteral("Folder of the library: generated there when missing or empty, else measured read-only") } },
        { filesOption, sampleOption, changedOption, evictOption });

    // The records file goes into a home of the benchmark's own, never the user's.
    QTemporaryDir home;
    qputenv("TUNEVALE_HOME", QFile::encodeName(home.path()));
    const QString recordsFile = SongMetadataCache::recordsFilePath();

    const QString root = QDir(arguments.constFirst()).absolutePath();
    const int count = parser.value(filesOption).toInt();
    const auto origin = ensureLibrary(root, count);
    if (!origin)
        return 1;
    const QStringList paths = allAudioFileURLs(root);
    const qsizetype n = paths.size();
    const bool evict = parser.isSet(evictOption);

    QMap<QString, int> perType;
    QSet<QString> folders;
    for (const QString& path : paths) {
        ++perType[QFileInfo(path).suffix().toLower()];
        folders.insert(QFileInfo(path).path());
    }
    std::printf("library %s: %lld files (%.0f MiB) in %lld folders", qPrintable(root), static_cast<long long>(n),
        static_cast<double>(sizeOf(paths)) / (1 << 20), static_cast<long long>(folders.size()));
    if (*origin == LibraryOrigin::Generated) {
        int withPictures = 0;
        for (int i = 0; i < count; ++i)
            withPictures += hasCover(i) ? 1 : 0;
        std::printf(", %d with cover art", withPictures);
    }
    std::printf("\n  ");
    for (auto it = perType.cbegin(); it != perType.cend(); ++it)
        std::printf("%s %d  ", qPrintable(it.key()), it.value());
    std::printf("\npage cache: %s\n", evict ? "cold (dropped before each pass that reads file contents)" : "warm");

    readWholeFiles(paths);
    SongMetadataCache& cache = SongMetadataCache::shared();
    // FFmpeg loads on the first file read, once per process; the app pays it once too.
    std::ignore = songInfoModel::init(paths.constFirst());
    const auto dropPageCache = [&] {
        if (evict)
            evictFromPageCache(paths);
    };
    const auto newLaunchWithoutRecords = [&] {
        cache.removeAll();
        QFile::remove(recordsFile);
        cache.keepRecordsIn(recordsFile);
        dropPageCache();
    };
    const auto newLaunch = [&] {
        cache.removeAll();
        cache.keepRecordsIn(recordsFile);
    };
    const int runs = evict ? 1 : 3;

    const Pass walked = measure(
        10, [] {}, [&] { std::ignore = allAudioFileURLs(root); });
    QByteArray head(64 * 1024, '\0');
    const Pass headRead = measure(runs, dropPageCache, [&] {
        forEachFile(paths, [&](const QByteArray& name) {
            const int fd = ::open(name.constData(), O_RDONLY);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t got = ::read(fd, head.data(), static_cast<size_t>(head.size()));
                ::close(fd);
            }
        });
    });

    // Every pass's records are kept to the end, so that no pass's time holds letting go of the last.
    QList<QList<songInfoModel>> scans;
    const auto scan = [&] { scans.append(allSongs(root)); };
    const Pass firstBuild = measure(runs, newLaunchWithoutRecords, scan);
    // The stat walk and the rescans take turns, so that both see the machine alike.
    Pass statWalked;
    Pass rescan;
    Pass relaunch;
    for (int i = 0; i < 10; ++i) {
        statWalked = std::min(statWalked,
            measure(
                1, [] {}, [&] { statWalk(root); }));
        rescan = std::min(rescan,
            measure(
                1, [] {}, scan));
        relaunch = std::min(relaunch, measure(1, newLaunch, scan));
    }
    const qint64 recordsBytes = QFileInfo(recordsFile).size();

    const int changedCount = parser.value(changedOption).toInt();
    QStringList changed;
    Pass changedRescan;
    if (*origin == LibraryOrigin::Generated && changedCount > 0) {
        changedRescan = measure(
            3, [&] { changed = touchSome(paths, changedCount); }, scan);
    }
    // What reading the changed files' records, and nothing else, takes: the rescan should read as much.
    Pass changedAlone;
    if (!changed.isEmpty()) {
        cache.removeAll();
        changedAlone = measure(
            1, [] {},
            [&] {
                for (const QString& path : changed)
                    std::ignore = songInfoModel::init(path);
            });
    }

    const int sampleSize = std::min<int>(parser.value(sampleOption).toInt(), static_cast<int>(n));
    QStringList sample;
    for (int i = 0; i < sampleSize; ++i)
        sample.append(paths[static_cast<qsizetype>(i) * n / sampleSize]);
    int agreeing = 0;
    const double probed = secondsOf([&] { agreeing = probeWithFfprobe(sample, scans.constLast()); });
    const double ffprobeScaled = probed * static_cast<double>(n) / std::max(1, sampleSize);

    std::printf("  %-46s %12s %12s %11s %12s\n", "pass", "wall", "processor", "", "read");
    printPass("stat walk of the tree (reference)", statWalked, n);
    printPass("the scan's walk, listing the songs", walked, n);
    printPass("first 64 KiB of each file (reference)", headRead, n);
    printPass("first record build", firstBuild, n);
    printPass("rescan, unchanged, same process", rescan, n);
    printPass("rescan, unchanged, new launch", relaunch, n);
    std::printf("  %-46s %9.1f MiB, %.0f bytes a song\n", "  of which the records file",
        static_cast<double>(recordsBytes) / (1 << 20), static_cast<double>(recordsBytes) / static_cast<double>(n));
    if (!changed.isEmpty()) {
        const QString name = QStringLiteral("rescan, %1 files changed").arg(changed.size());
        printPass(qPrintable(name), changedRescan, n);
        std::printf(
            "  %-46s %9.1f MiB\n", "  the changed files' size", static_cast<double>(sizeOf(changed)) / (1 << 20));
        std::printf(
            "  %-46s %9.1f MiB\n", "  their records read alone", static_cast<double>(changedAlone.bytes) / (1 << 20));
    }
    if (sampleSize > 0)
        std::printf("  %-46s %9.1f ms\n", "ffprobe, sampled and scaled", ffprobeScaled * 1000);
    std::printf("  %-46s %6s %9s\n", "ratios", "wall", "processor");
    printRatio("first build / 64 KiB read", firstBuild, headRead, evict ? "1.2" : "3");
    const Pass walkAndHeads { walked.seconds + headRead.seconds, walked.processor + headRead.processor, 0 };
    printRatio("the same, the walk on both sides", firstBuild, walkAndHeads, evict ? "1.2" : "3");
    printRatio("unchanged rescan / stat walk", rescan, statWalked, "1.2, 0 bytes read");
    printRatio("new-launch rescan / stat walk", relaunch, statWalked, "none; the records file is read");
    if (!changed.isEmpty())
        printRatio("rescan with changes / stat walk", changedRescan, statWalked, "the changed files read only");
    if (sampleSize > 0) {
        std::printf("  %-46s %6.1f\n", "ffprobe / first build", ffprobeScaled / firstBuild.seconds);
        std::printf("  ffprobe agrees with %d of %d sampled records\n", agreeing, sampleSize);
    }
    return 0;
}
