/*
 * Tests `demuxerNamedBySignature`: given a file's extension and first bytes, it returns an FFmpeg
 * demuxer name only when the bytes fit that extension, and null otherwise. Mismatches include
 * bytes of another format, a cut-short signature and an empty start. Not every extension gets a
 * name: an "ogg" file with an Ogg start still gives null, and "m4a" maps to "mov".
 */
#include "platform/audio/ContainerSignature.h"

#include <gtest/gtest.h>

namespace {
TEST(ContainerSignature, NamesTheDemuxerOnlyWhenTheStartFitsTheExtension)
{
    using namespace Qt::StringLiterals;
    const struct {
        const char* extension;
        QByteArray start;
        const char* demuxer;
    } cases[] = {
        { "mp3", "\xff\xfb\x90\x64"_ba, "mp3" },
        // ADTS shares the sync word but has no MPEG layer.
        { "mp3", "\xff\xf1\x50\x80"_ba, nullptr },
        { "mp3", "\xff\xfb\xf0\x64"_ba, nullptr },
        { "aac", "\xff\xf1\x50\x80"_ba, "aac" },
        { "aac", "ADIF"_ba, "aac" },
        { "ac3", "\x0b\x77\x12\x34"_ba, "ac3" },
        { "flac", "fLaC\0\0\0\x22"_ba, "flac" },
        { "flac", "fLa"_ba, nullptr },
        { "m4a",
            "\0\0\0\x20"
            "ftypM4A "_ba,
            "mov" },
        { "m4a", "fLaC\0\0\0\x22"_ba, nullptr },
        { "wav", "RIFF\x24\0\0\0WAVEfmt "_ba, "wav" },
        { "wav", "RIFF\x24\0\0\0AVI LIST"_ba, nullptr },
        { "aiff",
            "FORM\0\0\0\x40"
            "AIFC"_ba,
            "aiff" },
        { "au", ".snd"_ba, "au" },
        { "caf", "caff\0\x01\0\0"_ba, "caf" },
        { "w64", QByteArray("riff") + QByteArray(20, '\x01') + "wave", "w64" },
        { "ogg", "OggS"_ba, nullptr },
        { "wav", {}, nullptr },
    };
    for (const auto& c : cases) {
        const char* demuxer = demuxerNamedBySignature(QString::fromLatin1(c.extension), c.start);
        // EXPECT_STREQ counts two null pointers as equal, so the null rows check refusals. A
        // failure prints the start bytes in hex.
        EXPECT_STREQ(demuxer, c.demuxer) << c.extension << " " << c.start.toHex().toStdString();
    }
}
} // namespace
