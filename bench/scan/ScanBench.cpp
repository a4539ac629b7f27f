// Library scan benchmark: builds the song record of every file of a generated library, with the
// metadata cache cold and then warm, next to two references measured on the same files in the
// same run: reading the first 64 KiB of each file, and ffprobe on a sample scaled to the whole set.

#include "store/DurationText.h"
#include "store/SongMetadataCache.h"
#include "store/songInfoModel.h"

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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
double bestOf(int runs, const std::function<void()>& work)
{
    double best = secondsOf(work);
    for (int i = 1; i < runs; ++i)
        best = std::min(best, secondsOf(work));
    return best;
}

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

void printPass(const char* name, double seconds, qsizetype files)
{
    std::printf("  %-42s %9.1f ms %12.0f files/s\n", name, seconds * 1000, static_cast<double>(files) / seconds);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Library scan benchmark"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("library"), QStringLiteral("Folder of the generated library"));
    const QCommandLineOption filesOption(QStringLiteral("files"), QStringLiteral("Files in the library"),
        QStringLiteral("count"), QStringLiteral("5000"));
    const QCommandLineOption sampleOption(QStringLiteral("sample"), QStringLiteral("Files probed with ffprobe"),
        QStringLiteral("count"), QStringLiteral("100"));
    const QCommandLineOption evictOption(QStringLiteral("evict-page-cache"),
        QStringLiteral("Drop the library from the page cache before the passes that read file contents"));
    parser.addOptions({ filesOption, sampleOption, evictOption });
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString root = QDir(parser.positionalArguments().constFirst()).absolutePath();
    const int count = parser.value(filesOption).toInt();
    if (!ensureLibrary(root, count))
        return 1;
    const QStringList paths = walk(root);
    const bool evict = parser.isSet(evictOption);

    QMap<QString, int> perType;
    int withPictures = 0;
    QSet<QString> folders;
    for (const QString& path : paths) {
        ++perType[QFileInfo(path).suffix()];
        folders.insert(QFileInfo(path).path());
    }
    for (int i = 0; i < count; ++i)
        withPictures += hasCover(i) ? 1 : 0;
    std::printf("library %s: %lld files in %lld folders, %d with cover art\n  ", qPrintable(root), paths.size(),
        folders.size(), withPictures);
    for (auto it = perType.cbegin(); it != perType.cend(); ++it)
        std::printf("%s %d  ", qPrintable(it.key()), it.value());
    std::printf("\npage cache: %s\n", evict ? "cold (dropped before each reading pass)" : "warm");

    readWholeFiles(paths);
    // Every pass below works on the walked list; the walk itself is timed apart.
    const double walkOnly = bestOf(3, [&] { walk(root); });
    const auto statEach = [](const QStringList& files) {
        forEachFile(files, [](const QByteArray& name) {
            struct stat status;
            ::stat(name.constData(), &status);
        });
    };
    const double statAll = bestOf(3, [&] { statEach(paths); });
    QByteArray head(64 * 1024, '\0');
    const auto readHeads = [&] {
        forEachFile(paths, [&](const QByteArray& name) {
            const int fd = ::open(name.constData(), O_RDONLY);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t got = ::read(fd, head.data(), static_cast<size_t>(head.size()));
                ::close(fd);
            }
        });
    };
    double headRead = 0;
    if (evict) {
        evictFromPageCache(paths);
        headRead = secondsOf(readHeads);
    } else {
        headRead = bestOf(3, readHeads);
    }

    QList<songInfoModel> records;
    const auto build = [&](const QStringList& files) {
        records.clear();
        for (const QString& path : files)
            records.append(songInfoModel::init(path));
    };
    if (evict)
        evictFromPageCache(paths);
    const double coldBuild = secondsOf([&] { build(paths); });
    const double warmBuild = bestOf(3, [&] { build(paths); });
    // The metadata cache keeps the most recently built files; these are found there.
    const QStringList held = paths.mid(std::max<qsizetype>(0, paths.size() - SongMetadataCache::countLimit));
    const double warmHeld = bestOf(3, [&] { build(held); });
    const double statHeld = bestOf(3, [&] { statEach(held); });
    build(paths);

    const int sampleSize = std::min<int>(parser.value(sampleOption).toInt(), static_cast<int>(paths.size()));
    QStringList sample;
    for (int i = 0; i < sampleSize; ++i)
        sample.append(paths[static_cast<qsizetype>(i) * paths.size() / sampleSize]);
    int agreeing = 0;
    const double probed = secondsOf([&] { agreeing = probeWithFfprobe(sample, records); });
    const double ffprobeScaled = probed * static_cast<double>(paths.size()) / std::max(1, sampleSize);

    const qsizetype n = paths.size();
    const qsizetype h = held.size();
    printPass("walk", walkOnly, n);
    printPass("stat (reference)", statAll, n);
    printPass("first 64 KiB read (reference)", headRead, n);
    printPass("record build, cold cache", coldBuild, n);
    printPass("record build, second pass", warmBuild, n);
    printPass(qPrintable(QStringLiteral("record build, the %1 cached files").arg(h)), warmHeld, h);
    printPass(qPrintable(QStringLiteral("stat, the same %1 files (reference)").arg(h)), statHeld, h);
    if (sampleSize > 0)
        printPass("ffprobe, sampled and scaled", ffprobeScaled, n);
    // A scan walks the folders as well; the same ratios with the walk (its share, for the cached
    // files) on both sides.
    const double walkHeld = walkOnly * static_cast<double>(h) / static_cast<double>(n);
    std::printf("  cold build / 64 KiB read          %6.2f  (target 1.5)  with the walk %.2f\n", coldBuild / headRead,
        (walkOnly + coldBuild) / (walkOnly + headRead));
    std::printf("  warm build / stat, cached files   %6.2f  (target 2)    with the walk %.2f\n", warmHeld / statHeld,
        (walkHeld + warmHeld) / (walkHeld + statHeld));
    std::printf("  second pass / stat, all files     %6.2f  (%lld files, cache of %lld: %s)\n", warmBuild / statAll, n,
        SongMetadataCache::countLimit, n > SongMetadataCache::countLimit ? "every file read again" : "all cached");
    if (sampleSize > 0) {
        std::printf("  ffprobe / cold build              %6.1f\n", ffprobeScaled / coldBuild);
        std::printf("  ffprobe agrees with %d of %d sampled records\n", agreeing, sampleSize);
    }
    return 0;
}
