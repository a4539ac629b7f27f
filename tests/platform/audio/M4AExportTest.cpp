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

QMap<Key, QString> texts(const MediaAsset& asset)
{
    QMap<Key, QString> found;
    for (const auto& item : asset.commonMetadata()) {
        if (item.stringValue && !found.contains(item.commonKey))
            found.insert(item.commonKey, *item.stringValue);
    }
    return found;
}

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

QStringList entries(const QString& folder)
{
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
        const bool tagged = QLatin1String(extension) != QLatin1String("wav");
        ASSERT_EQ(writeAudioFixture(source,
                      { .durationSeconds = 2.0,
                          .tags = tagged ? songTags : QList<QPair<QString, QString>>(),
                          .pictures = tagged ? QList { picture } : QList<AttachedPicture>() }),
            QString());
        const QString exported = dir.filePath(u"out/Night Drive.m4a"_qs);
        QDir().mkpath(dir.filePath("out"));

        ASSERT_TRUE(exportM4A(source, exported));

        const MediaAsset before(source);
        const MediaAsset after(exported);
        EXPECT_NEAR(after.duration(), before.duration(), 0.05);
        EXPECT_EQ(texts(after), texts(before));
        EXPECT_EQ(cover(after), cover(before));
        EXPECT_EQ(audioPackets(exported).codec, AV_CODEC_ID_AAC);
        EXPECT_EQ(entries(dir.filePath("out")), QStringList({ "Night Drive.m4a" }));
        QFile::remove(exported);
    }
}

TEST_F(M4AExportTest, AacIsCopiedNotEncodedAgain)
{
    const QString source = dir.filePath("source.m4a");
    ASSERT_EQ(writeAudioFixture(source, { .durationSeconds = 1.0, .tags = songTags }), QString());
    const QString exported = dir.filePath("copy.m4a");

    ASSERT_TRUE(exportM4A(source, exported));

    const AudioPackets original = audioPackets(source);
    ASSERT_EQ(original.codec, AV_CODEC_ID_AAC);
    ASSERT_FALSE(original.packets.isEmpty());
    EXPECT_EQ(audioPackets(exported).packets, original.packets);
}

TEST_F(M4AExportTest, FailedExportKeepsTheEarlierFileAndLeavesNothing)
{
    const QString destination = dir.filePath("out/Intro.m4a");
    ASSERT_TRUE(writeTestFile(destination, "earlier"));
    for (const QString& source : { dir.filePath("missing.mp3"), dir.filePath("text.mp3") }) {
        SCOPED_TRACE(source.toStdString());
        writeTestFile(dir.filePath("text.mp3"), "not audio at all");
        EXPECT_FALSE(exportM4A(source, destination));
        QFile file(destination);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "earlier");
        EXPECT_EQ(entries(dir.filePath("out")), QStringList({ "Intro.m4a" }));
    }
}
} // namespace
