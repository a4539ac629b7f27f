/*
 * Encodes a 440 Hz sine tone into an audio file with FFmpeg, choosing the encoder by the file's
 * extension. writeToneFile sets up the container and encoder, then fills one frame at a time
 * through writeSample. Each frame goes to encode, which writes every packet the encoder has ready
 * into the file. Output owns the FFmpeg objects for the whole write, and a last call to encode
 * with no frame flushes the encoder before the trailer is written.
 */
#include "support/ToneFile.h"

#include <QFileInfo>
#include <QHash>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <numbers>

namespace {
// Holds the format, codec, frame and packet of one write, and its destructor releases them, so
// writeToneFile can return false at any step without freeing anything by hand.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Output()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // The file is closed only when the container opened one, because formats flagged
        // AVFMT_NOFILE have no pb of their own.
        if (format && !(format->oformat->flags & AVFMT_NOFILE))
            avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Stores one sample, nominally in [-1, 1], at position `index` of `channel`. Planar formats keep
// one buffer per channel, so the slot is the index itself. Packed formats interleave the channels,
// so with 2 channels, sample 3 of channel 1 lands at slot 3 * 2 + 1 = 7 of buffer 0.
void writeSample(AVFrame* frame, int channel, int index, double value)
{
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int channels = frame->ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format);
    const int slot = planar ? index : index * channels + channel;
    uint8_t* data = frame->extended_data[planar ? channel : 0];
    // Folding planar formats such as S16P or FLTP into their packed names lets one case serve both
    // layouts; any other format is left unwritten.
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
        // Scales to the integer range, so 0.5 becomes 16383 in S16.
        reinterpret_cast<int16_t*>(data)[slot] = static_cast<int16_t>(value * 32767);
        break;
    case AV_SAMPLE_FMT_S32:
        reinterpret_cast<int32_t*>(data)[slot] = static_cast<int32_t>(value * 2147483647.0);
        break;
    case AV_SAMPLE_FMT_FLT:
        reinterpret_cast<float*>(data)[slot] = static_cast<float>(value);
        break;
    default:
        break;
    }
}

// Sends `frame` (none to flush) and writes every packet the encoder has ready.
bool encode(Output& out, AVFrame* frame)
{
    if (avcodec_send_frame(out.codec, frame) < 0)
        return false;
    // Draining stops with success when the encoder wants more input (EAGAIN) or has nothing left
    // after a flush (EOF).
    for (;;) {
        const int code = avcodec_receive_packet(out.codec, out.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0)
            return false;
        // Packets carry timestamps in the codec's 1/sampleRate base, and the muxer may have chosen
        // another stream base in avformat_write_header, so they are rescaled.
        av_packet_rescale_ts(out.packet, out.codec->time_base, out.format->streams[0]->time_base);
        out.packet->stream_index = 0;
        if (av_interleaved_write_frame(out.format, out.packet) < 0)
            return false;
    }
}
} // namespace

bool writeToneFile(const QString& path, double seconds, int sampleRate, int channelCount)
{
    // Extensions are matched lower-cased. An unknown extension, or an encoder this FFmpeg build
    // lacks, returns false before any file is created.
    static const QHash<QString, const char*> encoders { { "mp3", "libmp3lame" }, { "flac", "flac" }, { "m4a", "aac" },
        { "wav", "pcm_s16le" }, { "ogg", "libvorbis" } };
    const char* encoderName = encoders.value(QFileInfo(path).suffix().toLower());
    const AVCodec* encoder = encoderName ? avcodec_find_encoder_by_name(encoderName) : nullptr;
    if (!encoder)
        return false;

    Output out;
    const QByteArray file = path.toUtf8();
    // The muxer is guessed from the file name, so the extension that picked the encoder also picks
    // the container.
    if (avformat_alloc_output_context2(&out.format, nullptr, nullptr, file.constData()) < 0)
        return false;
    AVStream* stream = avformat_new_stream(out.format, nullptr);
    out.codec = avcodec_alloc_context3(encoder);
    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    if (!stream || !out.codec || !out.frame || !out.packet)
        return false;
    // The encoder's first listed sample format is taken, and writeSample has to handle it; S16 is
    // used when the encoder lists none.
    out.codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    out.codec->sample_rate = sampleRate;
    av_channel_layout_default(&out.codec->ch_layout, channelCount);
    out.codec->bit_rate = 128000;
    // One tick per sample, so a frame's pts is simply the count of samples written before it.
    out.codec->time_base = { 1, sampleRate };
    // Containers that keep codec setup in a global header need the encoder to put it in extradata
    // rather than in the stream.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
        out.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(out.codec, encoder, nullptr) < 0
        || avcodec_parameters_from_context(stream->codecpar, out.codec) < 0)
        return false;
    stream->time_base = out.codec->time_base;
    if (avio_open(&out.format->pb, file.constData(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(out.format, nullptr) < 0)
        return false;

    // Encoders with a fixed frame size get exactly that many samples in every frame but the last,
    // and others get 1024. For example, 1 s at 44100 Hz with 1152 gives 38 full frames and a last
    // one of 44100 - 43776 = 324.
    const int frameSize = out.codec->frame_size > 0 ? out.codec->frame_size : 1024;
    const auto total = static_cast<int64_t>(std::llround(seconds * sampleRate));
    for (int64_t done = 0; done < total;) {
        out.frame->nb_samples = static_cast<int>(std::min<int64_t>(frameSize, total - done));
        out.frame->format = out.codec->sample_fmt;
        out.frame->sample_rate = sampleRate;
        // Format, rate and layout are set again on each pass because av_frame_unref below clears
        // them along with the buffer.
        av_channel_layout_copy(&out.frame->ch_layout, &out.codec->ch_layout);
        if (av_frame_get_buffer(out.frame, 0) < 0)
            return false;
        for (int i = 0; i < out.frame->nb_samples; ++i) {
            // The phase comes from the absolute sample number, so the tone runs on unbroken across
            // frame boundaries.
            const double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * double(done + i) / sampleRate);
            for (int channel = 0; channel < channelCount; ++channel)
                writeSample(out.frame, channel, i, value);
        }
        out.frame->pts = done;
        done += out.frame->nb_samples;
        const bool encoded = encode(out, out.frame);
        // Unreferencing lets av_frame_get_buffer allocate afresh for the next frame, whose size
        // may differ.
        av_frame_unref(out.frame);
        if (!encoded)
            return false;
    }
    // The null frame makes the encoder release its last packets, and only then is the trailer
    // written.
    return encode(out, nullptr) && av_write_trailer(out.format) == 0;
}
