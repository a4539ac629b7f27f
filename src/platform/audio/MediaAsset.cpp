/*
 * Reads a media file's tags, cover pictures and duration from one MediaInput opening, without
 * playing it. Tags come first from the container, then from each audio stream; only the four names
 * commonKeyOfTag knows are kept. Covers follow as Artwork items when Pictures::Included is passed.
 * The duration is taken from the first of three sources that gives one: the audio streams'
 * headers, then the bit rate over the bytes after the header, then FFmpeg's probe of the first
 * packets. Anything gathered is dropped when the input hit its read bound.
 */
#include "platform/audio/MediaAsset.h"

#include "platform/audio/MediaInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <optional>

namespace {
// Matches tag names without regard to case, so "TITLE" and "Title" both give Title; "genre" is
// stored under Type, and every other tag gives nullopt and is skipped.
std::optional<MediaAsset::CommonKey> commonKeyOfTag(const char* tag)
{
    static constexpr std::pair<const char*, MediaAsset::CommonKey> keys[] = {
        { "artist", MediaAsset::CommonKey::Artist },
        { "album", MediaAsset::CommonKey::AlbumName },
        { "genre", MediaAsset::CommonKey::Type },
        { "title", MediaAsset::CommonKey::Title },
    };
    for (const auto& [name, key] : keys) {
        if (qstricmp(tag, name) == 0)
            return key;
    }
    return std::nullopt;
}

void appendTags(const AVDictionary* tags, QList<MediaAsset::MetadataItem>& items)
{
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // moves on to the next, so this walks the whole dictionary in stored order. Repeated tags are
    // each appended.
    while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        if (const auto key = commonKeyOfTag(entry->key))
            items.append({ *key, QString::fromUtf8(entry->value), std::nullopt });
    }
}

bool isAudio(const AVStream* stream)
{
    return stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

bool isAttachedPicture(const AVStream* stream)
{
    return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && stream->attached_pic.size > 0;
}

// The longest audio stream as its header states it, when every header states one.
std::optional<double> headerDuration(const AVFormatContext* context)
{
    std::optional<double> longest;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (!isAudio(stream))
            continue;
        // One audio stream without a stated length voids the whole answer, so the bit-rate
        // estimate is used instead. A file with no audio stream also gives nullopt, since
        // `longest` stays unset.
        if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
            return std::nullopt;
        // Ticks times the time base in seconds: 441000 ticks at 1/44100 give 10 s.
        longest = std::max(longest.value_or(0), static_cast<double>(stream->duration) * av_q2d(stream->time_base));
    }
    return longest;
}

// FFmpeg's estimate for a header without durations: the bytes after the header at the bit rate
// the header states.
std::optional<double> durationFromBitRate(AVFormatContext* context, int64_t headerSize)
{
    int64_t bitRate = context->bit_rate;
    // Without a container bit rate, the streams' rates are summed, and negative (unknown) ones
    // count as 0.
    if (bitRate <= 0) {
        bitRate = 0;
        for (unsigned i = 0; i < context->nb_streams; ++i)
            bitRate += std::max<int64_t>(0, context->streams[i]->codecpar->bit_rate);
    }
    const int64_t size = avio_size(context->pb) - headerSize;
    if (bitRate <= 0 || size <= 0)
        return std::nullopt;
    // Bytes to bits over bits per second: 4,000,000 bytes at 128000 b/s give 250 s.
    return 8.0 * static_cast<double>(size) / static_cast<double>(bitRate);
}

// FFmpeg's own estimate from the few packets it reads to know the codecs (raw streams with no
// header): never the whole file.
double probedDuration(MediaInput& input)
{
    const AVFormatContext* context = input.context();
    if (input.findStreamInfo() < 0 || context->duration == AV_NOPTS_VALUE || context->duration <= 0)
        return 0;
    // AV_TIME_BASE counts microseconds, so 3,000,000 gives 3 s.
    return static_cast<double>(context->duration) / AV_TIME_BASE;
}
} // namespace

QList<QByteArray> MediaAsset::attachedPictures(const QString& path)
{
    MediaInput opened(path);
    const AVFormatContext* input = opened.context();
    QList<QByteArray> pictures;
    // exceededReadLimit can only be set while opening here, so a header cut short at its bound
    // stops the loop before the first stream and gives an empty list.
    for (unsigned i = 0; input && !opened.exceededReadLimit() && i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (isAttachedPicture(stream))
            pictures.append(
                QByteArray(reinterpret_cast<const char*>(stream->attached_pic.data), stream->attached_pic.size));
    }
    return pictures;
}

MediaAsset::MediaAsset(const QString& path, Pictures pictures)
{
    MediaInput opened(path);
    AVFormatContext* input = opened.context();
    // An unopenable file keeps the empty tag list and a duration of 0.
    if (!input)
        return;

    appendTags(input->metadata, commonMetadata_);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (isAudio(input->streams[i]))
            appendTags(input->streams[i]->metadata, commonMetadata_);
    }
    // With Pictures::Left this loop never runs, so no cover bytes are copied.
    for (unsigned i = 0; pictures == Pictures::Included && i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (isAttachedPicture(stream)) {
            const AVPacket& picture = stream->attached_pic;
            commonMetadata_.append({ CommonKey::Artwork, std::nullopt,
                QByteArray(reinterpret_cast<const char*>(picture.data), picture.size) });
        }
    }
    if (const auto stated = headerDuration(input))
        duration_ = *stated;
    else if (const auto estimated = durationFromBitRate(input, opened.headerSize()))
        duration_ = *estimated;
    else
        duration_ = probedDuration(opened);
    // What a read cut short at its bound found is no record of the file: it reads as unreadable.
    if (opened.exceededReadLimit()) {
        // Checked after the duration, because probedDuration's findStreamInfo can also hit its
        // bound.
        commonMetadata_.clear();
        duration_ = 0;
    }
}
