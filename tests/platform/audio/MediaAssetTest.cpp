/*
 * Writes audio files in many containers with writeAudioFixture, opens them as MediaAsset and
 * checks the duration and common metadata it reports. The parameterized suite runs three tests
 * once for each Format row, and the row's flags decide whether tag and picture checks apply. The
 * tests cover whole files, files with garbage audio, broken and empty files, files missing their
 * pictures, a leading ID3 tag, a wrong extension, and paths that are not regular files. The
 * helpers firstText and pictures search commonMetadata in order, so each check depends on which
 * items come first.
 */
#include "platform/audio/MediaAsset.h"

#include "generator/AudioFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

namespace {
using Key = MediaAsset::CommonKey;

const QList<QPair<QString, QString>> songTags = {
    { QStringLiteral("title"), QStringLiteral("Night Drive") },
    { QStringLiteral("artist"), QStringLiteral("Ana Ruiz") },
    { QStringLiteral("album"), QStringLiteral("Coastline") },
    { QStringLiteral("genre"), QStringLiteral("Jazz") },
};

std::optional<QString> firstText(const MediaAsset& asset, Key key)
{
    for (const auto& item : asset.commonMetadata()) {
        if (item.commonKey == key)
            return item.stringValue;
    }
    return std::nullopt;
}

// Keeps artwork in metadata order and skips artwork items that have no dataValue.
QList<QByteArray> pictures(const MediaAsset& asset)
{
    QList<QByteArray> found;
    for (const auto& item : asset.commonMetadata()) {
        if (item.commonKey == Key::Artwork && item.dataValue)
            found.append(*item.dataValue);
    }
    return found;
}

// ASSERT_TRUE in a void helper returns from the helper, not the test; Truncate lets shorter
// content replace a longer file reused at the same path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// carriesTags and carriesPictures gate the tag and picture checks for that extension.
struct Format {
    const char* extension;
    bool carriesTags;
    bool carriesPictures;
};

class MediaAssetFormats : public testing::TestWithParam<Format> {
protected:
    // Each test gets a new fixture instance and so a fresh directory.
    QTemporaryDir dir;
    // For the mp3 row, path() gives "song.mp3" in dir; the stem lets one test keep several files.
    QString path(const char* stem = "song") const
    {
        return dir.filePath(QStringLiteral("%1.%2").arg(QLatin1String(stem), QLatin1String(GetParam().extension)));
    }
};

TEST_P(MediaAssetFormats, ReadsTagsDurationAndPicturesFromTheHeader)
{
    AudioFixture fixture;
    fixture.durationSeconds = 2.5;
    fixture.tags = songTags;
    const AttachedPicture cover = solidPicture({ 32, 24 }, Qt::red);
    if (GetParam().carriesPictures)
        fixture.pictures = { { QByteArray("not an image"), AttachedPicture::Format::Jpeg }, cover };
    // An empty string means the fixture was written without error.
    ASSERT_EQ(writeAudioFixture(path(), fixture), QString());

    const MediaAsset asset(path());
    // Encoders pad the last frame, so a lossy file runs a little longer than its tone.
    EXPECT_GE(asset.duration(), 2.5);
    EXPECT_LT(asset.duration(), 2.7);
    if (GetParam().carriesTags) {
        EXPECT_EQ(firstText(asset, Key::Title), QStringLiteral("Night Drive"));
        EXPECT_EQ(firstText(asset, Key::Artist), QStringLiteral("Ana Ruiz"));
        EXPECT_EQ(firstText(asset, Key::AlbumName), QStringLiteral("Coastline"));
        EXPECT_EQ(firstText(asset, Key::Type), QStringLiteral("Jazz"));
    }
    if (GetParam().carriesPictures) {
        EXPECT_EQ(pictures(asset), (QList<QByteArray> { "not an image", cover.data }));
    }

    // Without its pictures the asset reads the same otherwise.
    const MediaAsset withoutPictures(path(), MediaAsset::Pictures::Left);
    EXPECT_TRUE(pictures(withoutPictures).isEmpty());
    EXPECT_EQ(withoutPictures.duration(), asset.duration());
    // With two pictures and N items in the full read, the read without pictures must have N-2
    // items; rows without pictures need equal counts.
    EXPECT_EQ(withoutPictures.commonMetadata().size() + pictures(asset).size(), asset.commonMetadata().size());
    for (const Key key : { Key::Title, Key::Artist, Key::AlbumName, Key::Type })
        EXPECT_EQ(firstText(withoutPictures, key), firstText(asset, key));
}

// Only the container's header is read: audio that does not decode leaves the stated length.
TEST_P(MediaAssetFormats, KeepsTheStatedLengthWhenTheAudioIsGarbage)
{
    AudioFixture fixture;
    fixture.durationSeconds = 30;
    ASSERT_EQ(writeAudioFixture(path(), fixture), QString());
    // The duration of the intact file is the reference for the corrupted read.
    const double stated = MediaAsset(path()).duration();

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both ends stay: some containers keep their index after the audio.
    const qint64 keep = 16 * 1024;
    file.seek(keep);
    // Writing starts at offset keep and stops keep bytes before the end, overwriting the middle
    // with one repeated byte.
    file.write(QByteArray(file.size() - 2 * keep, '\x5a'));
    file.close();

    // The tolerance is the larger of 0.05 s and 30% of the reference, which is 9 s for a 30 s
    // file.
    EXPECT_NEAR(MediaAsset(path()).duration(), stated, std::max(0.05, stated * 0.3));
}

// A broken file is read as one without tags or length, never a crash or a hang.
TEST_P(MediaAssetFormats, SurvivesTruncatedCorruptAndEmptyFiles)
{
    AudioFixture fixture;
    fixture.tags = songTags;
    ASSERT_EQ(writeAudioFixture(path("whole"), fixture), QString());
    QFile whole(path("whole"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();

    // Deterministic noise, so every run feeds the reader the same bytes.
    QByteArray noise(64 * 1024, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);

    // Empty content, a cut header, half a file, a real start followed by noise, and noise alone.
    const QList<QByteArray> broken = {
        {},
        bytes.left(12),
        bytes.left(bytes.size() / 2),
        bytes.left(100) + noise,
        noise,
    };
    for (const QByteArray& content : broken) {
        writeBytes(path("broken"), content);
        const MediaAsset asset(path("broken"));
        // Only a finite, non-negative duration is required here; the empty file below is also held
        // to no metadata and zero length.
        EXPECT_TRUE(std::isfinite(asset.duration()));
        EXPECT_GE(asset.duration(), 0);
    }
    writeBytes(path("empty"), {});
    EXPECT_TRUE(MediaAsset(path("empty")).commonMetadata().isEmpty());
    EXPECT_EQ(MediaAsset(path("empty")).duration(), 0);
}

// Test names end with the extension; for ac3 and w64 only the duration checks run.
INSTANTIATE_TEST_SUITE_P(AcceptedTypes, MediaAssetFormats,
    testing::Values(Format { "mp3", true, true }, Format { "flac", true, true }, Format { "m4a", true, true },
        Format { "aiff", true, true }, Format { "wav", true, false }, Format { "aac", true, false },
        Format { "caf", true, false }, Format { "au", true, false }, Format { "ac3", false, false },
        Format { "w64", false, false }),
    [](const auto& test) { return std::string(test.param.extension); });

// Some taggers put an ID3v2 tag in front of any file; what follows still decides the container.
TEST(MediaAsset, FindsTheContainerBehindALeadingId3Tag)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tagged.flac"));
    AudioFixture fixture;
    fixture.durationSeconds = 3;
    fixture.tags = songTags;
    ASSERT_EQ(writeAudioFixture(path, fixture), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray flac = file.readAll();
    file.close();
    // An empty ID3v2.3 tag: ten header bytes and 4000 bytes of padding (size 0x0FA0, syncsafe).
    const QByteArray tag = QByteArray("ID3\x03\x00\x00\x00\x00\x1f\x20", 10) + QByteArray(4000, '\0');
    writeBytes(path, tag + flac);

    const MediaAsset asset(path);
    EXPECT_DOUBLE_EQ(asset.duration(), 3.0);
    EXPECT_EQ(firstText(asset, Key::Title), QStringLiteral("Night Drive"));
}

// The extension only shortens the search: content of another container is still read as what it is.
TEST(MediaAsset, ReadsAFileWhoseContentIsNotWhatItsNameSays)
{
    QTemporaryDir dir;
    AudioFixture fixture;
    fixture.durationSeconds = 3;
    fixture.tags = songTags;
    const QString source = dir.filePath(QStringLiteral("source.flac"));
    ASSERT_EQ(writeAudioFixture(source, fixture), QString());
    // The same FLAC bytes are copied under three other extensions.
    for (const char* name : { "misnamed.mp3", "misnamed.m4a", "misnamed.wav" }) {
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(source, path));
        const MediaAsset asset(path);
        EXPECT_DOUBLE_EQ(asset.duration(), 3.0) << name;
        EXPECT_EQ(firstText(asset, Key::Title), QStringLiteral("Night Drive")) << name;
    }
}

TEST(MediaAsset, ReadsNothingButRegularFiles)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.mp3"));
    // Opening a FIFO for reading blocks until there is a writer, so this path checks that the
    // reader does not hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A named pipe, a directory and a path that does not exist all must give empty metadata and
    // zero length.
    for (const QString& path : { pipe, dir.path(), QStringLiteral("/nonexistent/song.mp3") }) {
        const MediaAsset asset(path);
        EXPECT_TRUE(asset.commonMetadata().isEmpty());
        EXPECT_EQ(asset.duration(), 0);
    }
}

} // namespace
