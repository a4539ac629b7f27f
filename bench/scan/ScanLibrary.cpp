#include "ScanLibrary.h"

#include "generator/AudioFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtConcurrent>

#include <atomic>
#include <cstdio>
#include <numeric>

namespace {
const QStringList audioExtensions = { "aac", "ac3", "aiff", "au", "caf", "flac", "m4a", "mp3", "w64", "wav" };

// How often each type turns up, roughly as in a personal library.
const QList<QPair<QString, int>> extensionWeights = { { "mp3", 34 }, { "m4a", 20 }, { "flac", 14 }, { "wav", 8 },
    { "aac", 5 }, { "aiff", 5 }, { "ac3", 4 }, { "caf", 4 }, { "au", 3 }, { "w64", 3 } };

const QStringList genres = { "Rock", "Jazz", "Folk", "Electronic", "Classical", "Hip-Hop", "Ambient" };

QString extensionFor(int index)
{
    int slot = (index * 37) % 100;
    for (const auto& [extension, weight] : extensionWeights) {
        if (slot < weight)
            return extension;
        slot -= weight;
    }
    return QStringLiteral("mp3");
}

bool isUncompressed(const QString& extension)
{
    return QStringList { "wav", "aiff", "au", "caf", "w64" }.contains(extension);
}

// A cover of the size real ones have: a shaded JPEG of 500 by 500 pixels.
AttachedPicture coverFor(int index)
{
    QImage image = diagonalGradient(
        500, QColor::fromHsv((index * 47) % 360, 160, 220), QColor::fromHsv((index * 47 + 120) % 360, 200, 90));
    QPainter painter(&image);
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7919 + index * 31) % 500;
        const int y = (i * 104729 + index * 17) % 500;
        painter.fillRect(x, y, 12, 12, QColor::fromHsv((i * 13 + index) % 360, 120, 200));
    }
    painter.end();
    return encodedPicture(image, AttachedPicture::Format::Jpeg, 85);
}

// Artist k / Album j / (Disc d /) nn Title.ext: folders one to three levels deep.
QString relativePathFor(int index)
{
    const int artist = index / 40;
    const int album = (index / 10) % 4;
    const QString disc = index % 3 == 0 ? QStringLiteral("/Disc %1").arg(index % 2 + 1) : QString();
    const QString folder = index % 11 == 0 ? QStringLiteral("Singles")
                                           : QStringLiteral("Artist %1/Album %2%3").arg(artist).arg(album).arg(disc);
    return QStringLiteral("%1/%2 Track %3.%4")
        .arg(folder)
        .arg(index % 10 + 1, 2, 10, QLatin1Char('0'))
        .arg(index)
        .arg(extensionFor(index));
}

AudioFixture fixtureFor(int index)
{
    const QString extension = extensionFor(index);
    AudioFixture fixture;
    fixture.durationSeconds = 4 + (index % 7);
    fixture.toneHz = 220 + (index % 24) * 20;
    fixture.channels = 1;
    fixture.sampleRate = isUncompressed(extension) ? 22050 : 44100;
    fixture.tags = {
        { "title", QStringLiteral("Track %1").arg(index) },
        { "artist", QStringLiteral("Artist %1").arg(index / 40) },
        { "album", QStringLiteral("Album %1").arg((index / 10) % 4) },
        { "genre", genres[index % genres.size()] },
    };
    if (hasCover(index))
        fixture.pictures = { coverFor(index) };
    return fixture;
}

} // namespace

// A third of the files of the types that can carry a picture.
bool hasCover(int index)
{
    return QStringList { "mp3", "m4a", "flac", "aiff" }.contains(extensionFor(index)) && index % 3 == 1;
}

namespace {
// Written before the first file, so that a folder the generator made is known as such even when
// its making was cut short; the complete marker names the count once every file is there.
const QString generatedMarker = QStringLiteral(".tunevale-bench-library");

QString completeMarker(int count)
{
    return QStringLiteral(".complete-%1").arg(count);
}

bool generatorMade(const QDir& root)
{
    return root.exists(generatedMarker)
        || !root.entryList({ QStringLiteral(".complete-*") }, QDir::Files | QDir::Hidden).isEmpty();
}

// Whether `relative` names a file the generator writes: the path of the index its name carries.
bool isGeneratorFile(const QString& relative)
{
    static const QRegularExpression indexed(QStringLiteral(" Track (\\d+)\\.\\w+$"));
    const QRegularExpressionMatch match = indexed.match(relative);
    return match.hasMatch() && relativePathFor(match.captured(1).toInt()) == relative;
}

// What a folder the generator made holds now: the files it wrote, their bytes, and any other file.
struct Contents {
    int generated = 0;
    qint64 bytes = 0;
    QStringList others;
};

Contents contentsOf(const QString& root)
{
    Contents contents;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(root).relativeFilePath(it.next());
        if (relative == generatedMarker || relative.startsWith(QStringLiteral(".complete-")))
            continue;
        if (isGeneratorFile(relative)) {
            ++contents.generated;
            contents.bytes += it.fileInfo().size();
        } else {
            contents.others.append(relative);
        }
    }
    return contents;
}

// Empties a folder the generator made for another count, or whose making was cut short, when the
// caller allows it (REPLACE_LIBRARY=1) and it holds nothing else; says what it deletes first, or
// why it deletes nothing.
bool replaceable(const QString& root, int count)
{
    const Contents contents = contentsOf(root);
    const double mebibytes = static_cast<double>(contents.bytes) / (1 << 20);
    if (!contents.others.isEmpty()) {
        std::printf("%s was made by this benchmark but now holds %lld files it did not make (%s, ...): nothing "
                    "is deleted or generated there.\n",
            qPrintable(root), static_cast<long long>(contents.others.size()), qPrintable(contents.others.first()));
        return false;
    }
    if (qEnvironmentVariable("REPLACE_LIBRARY") != QStringLiteral("1")) {
        std::printf("%s holds %d files (%.0f MiB) this benchmark made, not a complete library of %d: nothing is "
                    "deleted. Name another folder, or run again with REPLACE_LIBRARY=1 to delete those files and "
                    "generate %d.\n",
            qPrintable(root), contents.generated, mebibytes, count, count);
        return false;
    }
    std::printf("deleting the %d files (%.0f MiB) this benchmark made in %s ...\n", contents.generated, mebibytes,
        qPrintable(root));
    std::fflush(stdout);
    return QDir(root).removeRecursively();
}

bool generate(const QString& root, int count)
{
    std::printf("generating %d files in %s ...\n", count, qPrintable(root));
    std::fflush(stdout);
    if (!QDir().mkpath(root) || !QFile(QDir(root).filePath(generatedMarker)).open(QIODevice::WriteOnly))
        return false;
    QList<int> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    std::atomic<int> failures = 0;
    QtConcurrent::blockingMap(indices, [&](int index) {
        const QString path = QDir(root).filePath(relativePathFor(index));
        QDir().mkpath(QFileInfo(path).path());
        const QString error = writeAudioFixture(path, fixtureFor(index));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            ++failures;
        }
    });
    return failures == 0 && QFile(QDir(root).filePath(completeMarker(count))).open(QIODevice::WriteOnly);
}
} // namespace

std::optional<LibraryOrigin> ensureLibrary(const QString& root, int count)
{
    QDir folder(root);
    if (folder.exists(completeMarker(count)))
        return LibraryOrigin::Generated;
    const bool empty = folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!folder.exists() || empty || generatorMade(folder)) {
        if (folder.exists() && !empty && !replaceable(root, count))
            return std::nullopt;
        return generate(root, count) ? std::optional(LibraryOrigin::Generated) : std::nullopt;
    }
    const qsizetype found = walk(root).size();
    std::printf(
        "%s holds files this benchmark did not make: nothing is generated or changed in it; ", qPrintable(root));
    if (found == 0) {
        std::printf("it holds no audio file to measure.\n");
        return std::nullopt;
    }
    std::printf("its %lld audio files are measured as they are, read-only.\n", static_cast<long long>(found));
    return LibraryOrigin::Foreign;
}

QStringList walk(const QString& root)
{
    QStringList paths;
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (audioExtensions.contains(it.fileInfo().suffix().toLower()))
            paths.append(path);
    }
    return paths;
}
