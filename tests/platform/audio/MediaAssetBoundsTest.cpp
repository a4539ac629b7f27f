#include "platform/audio/AudioDecoder.h"
#include "platform/audio/MediaAsset.h"
#include "platform/audio/MediaInput.h"

#include "generator/AudioFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// What reading a file costs the process, whatever the file holds: the peak of its resident memory
// (VmHWM, reset through /proc/self/clear_refs) and the bytes its read calls asked for (rchar).
namespace {
constexpr qint64 mebibyte = 1 << 20;

qint64 procField(const char* file, const QByteArray& field)
{
    QFile proc { QString::fromLatin1(file) };
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : proc.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// AddressSanitizer keeps freed blocks aside and pads every block, so peak memory says nothing of
// the code under it: only the bytes read are compared there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool peakMemoryMeasured = false;
#else
constexpr bool peakMemoryMeasured = true;
#endif

struct Cost {
    qint64 peakGrowth;
    qint64 bytesRead;
};

Cost costOf(const std::function<void()>& work)
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    EXPECT_TRUE(refs.open(QIODevice::WriteOnly) && refs.write("5") == 1) << "peak memory cannot be reset";
    refs.close();
    const qint64 resident = procField("/proc/self/status", "VmRSS:") * 1024;
    const qint64 read = procField("/proc/self/io", "rchar:");
    work();
    const qint64 peakGrowth = peakMemoryMeasured ? procField("/proc/self/status", "VmHWM:") * 1024 - resident : 0;
    return { peakGrowth, procField("/proc/self/io", "rchar:") - read };
}

class MediaAssetBounds : public testing::Test {
protected:
    void SetUp() override
    {
        // A normal song first: FFmpeg loads, and its record is what it always was.
        AudioFixture song;
        song.durationSeconds = 3;
        song.tags = { { QStringLiteral("title"), QStringLiteral("Night Drive") },
            { QStringLiteral("artist"), QStringLiteral("Ana Ruiz") } };
        song.pictures = { solidPicture({ 64, 64 }, Qt::red) };
        const QString path = dir.filePath(QStringLiteral("normal.mp3"));
        ASSERT_EQ(writeAudioFixture(path, song), QString());
        std::optional<MediaAsset> asset;
        const Cost cost = costOf([&] { asset.emplace(path); });
        EXPECT_GE(asset->duration(), 3.0);
        EXPECT_LT(asset->duration(), 3.1);
        ASSERT_EQ(asset->commonMetadata().size(), 3);
        EXPECT_EQ(asset->commonMetadata()[0].stringValue, QStringLiteral("Night Drive"));
        EXPECT_EQ(asset->commonMetadata()[1].stringValue, QStringLiteral("Ana Ruiz"));
        EXPECT_EQ(asset->commonMetadata()[2].commonKey, MediaAsset::CommonKey::Artwork);
        EXPECT_LT(cost.bytesRead, 64 * 1024);
        const QList<QByteArray> pictures = MediaAsset::attachedPictures(path);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0], asset->commonMetadata()[2].dataValue);
    }

    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // The record read of `path` reads it as unreadable, within `memory` and the input's bounds.
    void expectUnreadableWithin(const QString& path, qint64 memory)
    {
        std::optional<MediaAsset> asset;
        const Cost cost = costOf([&] { asset.emplace(path, MediaAsset::Pictures::Left); });
        const QString name = QFileInfo(path).fileName();
        EXPECT_LT(cost.peakGrowth, memory) << name.toStdString();
        EXPECT_LE(cost.bytesRead, MediaInput::headerReadLimit + MediaInput::probeReadLimit + mebibyte)
            << name.toStdString();
        EXPECT_TRUE(asset->commonMetadata().isEmpty()) << name.toStdString();
        EXPECT_EQ(asset->duration(), 0) << name.toStdString();
    }

    QTemporaryDir dir;
};

// Named as songs, 64 MiB of one repeated byte: FFmpeg's parsers would hold all of it.
TEST_F(MediaAssetBounds, ConstantBytesReadAsUnreadableWithinSixteenMebibytes)
{
    for (const char* name : { "zeros.mp3", "zeros.m4a" }) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(64 * mebibyte));
        file.close();
        expectUnreadableWithin(file.fileName(), 16 * mebibyte);
        QFile::remove(file.fileName());
    }
    for (const char* name : { "ab.mp3", "ab.m4a" }) {
        const QString path = write(name, QByteArray(64 * mebibyte, '\xab'));
        expectUnreadableWithin(path, 16 * mebibyte);

        // Playing it is refused as soon, within the same bounds.
        QString error;
        std::unique_ptr<AudioDecoder> decoder;
        const Cost cost = costOf([&] { decoder = AudioDecoder::open(path, &error); });
        EXPECT_FALSE(decoder) << name;
        EXPECT_LT(cost.peakGrowth, 16 * mebibyte) << name;
        QFile::remove(path);
    }
}

// Raw AAC made of frame headers alone (ADTS, 7 bytes each, no audio in any frame): the row's
// artwork, read at every launch whatever the records hold, is read from the header alone.
TEST_F(MediaAssetBounds, ArtworkOfFrameHeadersAloneIsReadWithoutProbing)
{
    const QString path = write("headers-only.aac", QByteArray("\xff\xf1\x50\x80\x00\xff\xfc", 7).repeated(2'400'000));
    QList<QByteArray> pictures;
    const Cost cost = costOf([&] { pictures = MediaAsset::attachedPictures(path); });
    EXPECT_TRUE(pictures.isEmpty());
    EXPECT_LT(cost.peakGrowth, 16 * mebibyte);
    EXPECT_LT(cost.bytesRead, mebibyte);
}

// Four bytes of `value`, high first, `bits` of each byte used: 8, or 7 for ID3v2's sizes.
QByteArray sizeBytes(quint32 value, int bits = 8)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= bits)
        bytes[i] = static_cast<char>(value & ((1u << bits) - 1));
    return bytes;
}

// Files made to be expensive. Their headers may take up to the header bound; a text FFmpeg decodes
// is held twice while it does, so no read grows the process by more than about twice that.
TEST_F(MediaAssetBounds, HostileFilesReadWithinBoundedMemory)
{
    const qint64 bound = 2 * MediaInput::headerReadLimit + 8 * mebibyte;
    const quint32 claimed = 200 * mebibyte;
    const QByteArray tagHeader = QByteArray("ID3\x03\x00\x00", 6) + sizeBytes(claimed, 7);
    const QByteArray picture
        = QByteArray("APIC") + sizeBytes(claimed - 10) + QByteArray(2, '\0') + QByteArray("\0image/png\0\x03\0", 14);
    const QByteArray title = QByteArray("TIT2") + sizeBytes(claimed - 10) + QByteArray(3, '\0');

    const QByteArray freeFormatTrain = QByteArray("\xff\xfb\x00\x00", 4).repeated(4 * 1024 * 1024);

    AudioFixture song;
    song.durationSeconds = 20;
    song.channels = 1;
    const QString whole = dir.filePath(QStringLiteral("whole.m4a"));
    ASSERT_EQ(writeAudioFixture(whole, song), QString());
    QFile m4a(whole);
    ASSERT_TRUE(m4a.open(QIODevice::ReadOnly));
    const QByteArray bytes = m4a.readAll();
    const qsizetype moov = bytes.indexOf("moov");
    ASSERT_GT(moov, 0);

    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        { "huge-id3-picture.mp3", tagHeader + picture + QByteArray(40 * mebibyte, '\x89') },
        { "huge-id3-title.mp3", tagHeader + title + QByteArray(40 * mebibyte, 'a') },
        // Frame headers of MPEG audio without a bit rate (free format), back to back: no frame has a length.
        { "zero-length-frames.mp3", freeFormatTrain },
        // A song's index cut off a few hundred bytes in.
        { "truncated-moov.m4a", bytes.left(moov + 600) },
    };
    for (const auto& c : cases) {
        const QString path = write(c.name, c.content);
        std::optional<MediaAsset> asset;
        const Cost cost = costOf([&] { asset.emplace(path, MediaAsset::Pictures::Left); });
        EXPECT_LT(cost.peakGrowth, bound) << c.name;
        EXPECT_LE(cost.bytesRead, MediaInput::headerReadLimit + MediaInput::probeReadLimit + mebibyte) << c.name;
        QFile::remove(path);
    }
}
} // namespace
