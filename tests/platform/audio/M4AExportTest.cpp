/*
 * Tests `exportM4A`, which writes a source song to an M4A destination and reports a StagedWrite
 * result. Exports from four formats must keep duration, text tags and cover art, start with the
 * M4A file-type box and hold AAC. AAC and ALAC sources must be copied packet for packet, and a
 * failed export must leave the earlier file and no extra entries. Results are read back through
 * MediaAsset and libavformat directly.
 */
#include "platform/audio/M4AExport.h"

#include "generator/AudioFixture.h"
#include "platform/audio/MediaAsset.h"
#include "platform/audio/MediaInput.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
using Key = MediaAsset::CommonKey;

const QList<QPair<QString, QString>> songTags = {
    { "title", "Night Drive" },
    { "artist", "Ana Ruiz" },
    { "album", "Coastline" },
};

const QMap<Key, QString> songTexts = {
    { Key::Title, "Night Drive" },
    { Key::Artist, "Ana Ruiz" },
    { Key::AlbumName, "Coastline" },
};

// Keeps the first string value for each common key; later duplicates and items without a string
// are skipped.
QMap<Key, QString> texts(const MediaAsset& asset)
{
    QMap<Key, QString> found;
    for (const auto& item : asset.commonMetadata()) {
        if (item.stringValue && !found.contains(item.commonKey))
            found.insert(item.commonKey, *item.stringValue);
    }
    return found;
}

// Returns the first artwork item's data, or an empty array when there is none.
QByteArray cover(const MediaAsset& asset)
{
    for (const auto& item : asset.commonMetadata()) {
        if (item.commonKey == Key::Artwork && item.dataValue)
            return *item.dataValue;
    }
    return {};
}

struct AudioPackets {
    AVCodecID codec = AV_CODEC_ID_NONE;
    QList<QByteArray> packets;
};

// Gives codec NONE and no packets when the file cannot be opened or has no audio stream. Otherwise
// it copies the best audio stream's packet bytes, because each packet is unreferenced before the
// next read.
AudioPackets audioPackets(const QString& path)
{
    const MediaInput input(path);
    AudioPackets read;
    AVFormatContext* context = input.context();
    if (!context)
        return read;
    const int audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio < 0)
        return read;
    read.codec = context->streams[audio]->codecpar->codec_id;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        if (packet->stream_index == audio)
            read.packets.append(QByteArray(reinterpret_cast<const char*>(packet->data), packet->size));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return read;
}

// The name and major brand of the box a file opens with: "ftypM4A " for an M4A file.
QByteArray fileType(const QString& path)
{
    QFile file(path);
    // Skipping the 4-byte box size out of 12 bytes leaves the 8 bytes of box name and major brand.
    return file.open(QIODevice::ReadOnly) ? file.read(12).mid(4) : QByteArray();
}

QStringList entries(const QString& folder)
{
    // Hidden files are listed too, so a leftover hidden staging file would fail the single-entry
    // checks.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class M4AExportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(M4AExportTest, ExportsKeepDurationTagsAndCover)
{
    const AttachedPicture picture = solidPicture({ 64, 64 }, Qt::darkCyan, AttachedPicture::Format::Jpeg);
    for (const char* extension : { "mp3", "flac", "m4a", "wav" }) {
        SCOPED_TRACE(extension);
        const QString source = dir.filePath(u"source."_qs + QLatin1String(extension));
        // The WAV source is written without tags or pictures, so its export is expected to carry
        // none either.
        const bool tagged = QLatin1String(extension) != QLatin1String("wav");
        ASSERT_EQ(writeAudioFixture(source,
                      { .durationSeconds = 2.0,
                          .tags = tagged ? songTags : QList<QPair<QString, QString>>(),
                          .pictures = tagged ? QList { picture } : QList<AttachedPicture>() }),
            QString());
        const QString exported = dir.filePath(u"out/Night Drive.m4a"_qs);
        QDir().mkpath(dir.filePath("out"));

        ASSERT_EQ(exportM4A(source, exported), StagedWrite::Written);

        const MediaAsset before(source);
        const MediaAsset after(exported);
        ASSERT_NEAR(before.duration(), 2.0, 0.05);
        EXPECT_NEAR(after.duration(), before.duration(), 0.05);
        EXPECT_EQ(texts(after), tagged ? songTexts : decltype(songTexts)());
        EXPECT_EQ(cover(after), tagged ? picture.data : QByteArray());
        EXPECT_EQ(fileType(exported), "ftypM4A ");
        EXPECT_EQ(audioPackets(exported).codec, AV_CODEC_ID_AAC);
        // Only the export remains in the folder: nothing staged is left behind.
        EXPECT_EQ(entries(dir.filePath("out")), QStringList({ "Night Drive.m4a" }));
        // Removed so that the next extension's pass again expects exactly one entry.
        QFile::remove(exported);
    }
}

TEST_F(M4AExportTest, AacAndAlacAreCopiedNotEncodedAgain)
{
    for (const auto& [encoder, codec] : { std::pair { "aac", AV_CODEC_ID_AAC }, { "alac", AV_CODEC_ID_ALAC } }) {
        SCOPED_TRACE(encoder);
        const QString source = dir.filePath(u"source-"_qs + QLatin1String(encoder) + u".m4a"_qs);
        ASSERT_EQ(
            writeAudioFixture(source, { .durationSeconds = 1.0, .encoder = encoder, .tags = songTags }), QString());
        const QString exported = dir.filePath(u"copy-"_qs + QLatin1String(encoder) + u".m4a"_qs);

        ASSERT_EQ(exportM4A(source, exported), StagedWrite::Written);

        const AudioPackets original = audioPackets(source);
        ASSERT_EQ(original.codec, codec);
        ASSERT_FALSE(original.packets.isEmpty());
        const AudioPackets copied = audioPackets(exported);
        EXPECT_EQ(copied.codec, codec);
        // The export counts as a copy because every audio packet matches the source byte for byte.
        EXPECT_EQ(copied.packets, original.packets);
        EXPECT_NEAR(MediaAsset(exported).duration(), 1.0, 0.05);
    }
}

TEST_F(M4AExportTest, FailedExportKeepsTheEarlierFileAndLeavesNothing)
{
    const QString destination = dir.filePath("out/Intro.m4a");
    ASSERT_TRUE(writeTestFile(destination, "earlier"));
    for (const QString& source : { dir.filePath("missing.mp3"), dir.filePath("text.mp3") }) {
        SCOPED_TRACE(source.toStdString());
        // Rewritten on each pass but read only in the second, so the first pass tests a missing
        // source and the second a file that is not audio.
        writeTestFile(dir.filePath("text.mp3"), "not audio at all");
        EXPECT_EQ(exportM4A(source, destination), StagedWrite::SourceUnreadable);
        QFile file(destination);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Both failures leave the earlier content in place and add nothing beside it.
        EXPECT_EQ(file.readAll(), "earlier");
        EXPECT_EQ(entries(dir.filePath("out")), QStringList({ "Intro.m4a" }));
    }
}
} // namespace
