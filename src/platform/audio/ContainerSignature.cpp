/*
 * Recognizes a container from its first bytes, but only the container the file's extension names.
 * The lookup stops at the first table entry whose extension matches and answers by that entry's
 * test alone. An extension outside the table, or bytes failing its test, give null, which leaves
 * detection to FFmpeg's probing.
 */
#include "platform/audio/ContainerSignature.h"

#include <QLatin1String>

namespace {
// False when `start` is too short to hold the signature at `offset`, so a truncated header fails
// instead of reading past its end; holds(s, 8, "WAVE") needs 12 bytes.
bool holds(QByteArrayView start, qsizetype offset, QByteArrayView signature)
{
    return start.size() >= offset + signature.size() && start.sliced(offset, signature.size()) == signature;
}

quint8 byteAt(QByteArrayView start, qsizetype offset)
{
    return static_cast<quint8>(start[offset]);
}

// An MPEG audio frame header: sync, a layer, a usable bit rate and sample rate.
bool isMpegAudioFrame(QByteArrayView start)
{
    return start.size() >= 4 && byteAt(start, 0) == 0xff && (byteAt(start, 1) & 0xe0) == 0xe0
        && (byteAt(start, 1) & 0x06) != 0 && (byteAt(start, 2) >> 4) != 0x0f
        && ((byteAt(start, 2) >> 2) & 0x03) != 0x03;
}

// An ADTS frame header (sync, layer 0) or an ADIF header.
bool isAacStream(QByteArrayView start)
{
    return (start.size() >= 2 && byteAt(start, 0) == 0xff && (byteAt(start, 1) & 0xf6) == 0xf0)
        || holds(start, 0, "ADIF");
}

struct Container {
    const char* extension;
    const char* demuxer;
    bool (*fits)(QByteArrayView start);
};

constexpr Container containers[] = {
    { "mp3", "mp3", isMpegAudioFrame },
    { "aac", "aac", isAacStream },
    { "ac3", "ac3", [](QByteArrayView s) { return holds(s, 0, "\x0b\x77"); } },
    { "flac", "flac", [](QByteArrayView s) { return holds(s, 0, "fLaC"); } },
    { "m4a", "mov", [](QByteArrayView s) { return holds(s, 4, "ftyp"); } },
    { "wav", "wav", [](QByteArrayView s) { return holds(s, 0, "RIFF") && holds(s, 8, "WAVE"); } },
    { "w64", "w64", [](QByteArrayView s) { return holds(s, 0, "riff") && holds(s, 24, "wave"); } },
    { "aiff", "aiff",
        [](QByteArrayView s) { return holds(s, 0, "FORM") && (holds(s, 8, "AIFF") || holds(s, 8, "AIFC")); } },
    { "au", "au", [](QByteArrayView s) { return holds(s, 0, ".snd"); } },
    { "caf", "caf", [](QByteArrayView s) { return holds(s, 0, "caff"); } },
};
} // namespace

const char* demuxerNamedBySignature(QStringView extension, QByteArrayView start)
{
    for (const Container& container : containers) {
        // Matching is exact and case-sensitive against the lower-case table entries, so "MP3"
        // finds nothing.
        if (extension == QLatin1String(container.extension))
            return container.fits(start) ? container.demuxer : nullptr;
    }
    return nullptr;
}
