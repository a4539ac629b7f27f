#include "store/SongMetadataLoader.h"

#include "generator/AudioFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A song's record comes from the container its file's signature names, without asking FFmpeg to
// probe every container. The same bytes under a name that names no container are found by
// probing; both must give the same record, for every accepted type.
TEST(SongMetadataLoader, RecordsFromTheSignatureEqualThoseFromProbing)
{
    QTemporaryDir dir;
    const AttachedPicture cover = solidPicture({ 40, 30 }, Qt::darkCyan, AttachedPicture::Format::Jpeg);
    const struct {
        const char* extension;
        bool carriesPictures;
    } types[] = {
        { "mp3", true },
        { "flac", true },
        { "m4a", true },
        { "aiff", true },
        { "wav", false },
        { "aac", false },
        { "caf", false },
        { "au", false },
        { "ac3", false },
        { "w64", false },
    };
    for (const auto& type : types) {
        AudioFixture fixture;
        fixture.durationSeconds = 3.3;
        fixture.channels = 1;
        fixture.tags = {
            { QStringLiteral("title"), QStringLiteral("Tidal Ĉart") },
            { QStringLiteral("artist"), QStringLiteral("Mara Lind") },
            { QStringLiteral("album"), QStringLiteral("Piers") },
            { QStringLiteral("genre"), QStringLiteral("Folk") },
        };
        if (type.carriesPictures)
            fixture.pictures = { cover };
        const QString named = dir.filePath(QStringLiteral("song.%1").arg(QLatin1String(type.extension)));
        ASSERT_EQ(writeAudioFixture(named, fixture), QString()) << type.extension;
        const QString unnamed = dir.filePath(QStringLiteral("song-%1.bin").arg(QLatin1String(type.extension)));
        ASSERT_TRUE(QFile::copy(named, unnamed));

        const SongMetadataCache::Entry bySignature = loadSongMetadata(named);
        EXPECT_EQ(bySignature, loadSongMetadata(unnamed)) << type.extension;
        EXPECT_NE(bySignature.length, QStringLiteral("00:00")) << type.extension;
    }
}
} // namespace
