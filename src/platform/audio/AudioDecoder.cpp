/*
 * Decodes the chosen audio stream of one file with FFmpeg and hands it out as interleaved 16-bit
 * samples. open() finds the best audio stream, discards the others, opens its codec and decodes
 * the first frame, which it keeps waiting. Once the caller sets the output format, pending()
 * alternates decodeFrame() and convertFrame() until converted_ holds unread bytes, and consume()
 * marks bytes as taken. seek() resets this state and has convertFrame() trim the samples that come
 * before the target.
 */
#include "platform/audio/AudioDecoder.h"

#include "platform/audio/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace {
QString errorString(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

double seconds(int64_t value, AVRational base)
{
    return value == AV_NOPTS_VALUE ? 0 : static_cast<double>(value) * av_q2d(base);
}

// Out of memory is the one codec failure that damaged data does not explain.
bool isFatalCodecError(int code)
{
    return code == AVERROR(ENOMEM);
}
} // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::open(const QString& path, QString* error)
{
    std::unique_ptr<AudioDecoder> decoder(new AudioDecoder);
    // Each refusal returns null, and the unique_ptr then frees whatever was opened so far through
    // the destructor.
    const auto refuse = [&](const QString& reason) {
        if (error)
            *error = reason;
        return nullptr;
    };

    decoder->input_ = std::make_unique<MediaInput>(path);
    decoder->format_ = decoder->input_->context();
    if (!decoder->format_)
        return refuse(QStringLiteral("Cannot open %1").arg(path));
    int code = decoder->input_->findStreamInfo();
    // This is tested before the code, so a file cut off by the read limit gets its own reason even
    // when findStreamInfo also failed.
    if (decoder->input_->exceededReadLimit())
        return refuse(QStringLiteral("Cannot read %1: no audio found within its first bytes").arg(path));
    if (code < 0)
        return refuse(QStringLiteral("Cannot read %1: %2").arg(path, errorString(code)));

    const AVCodec* codec = nullptr;
    decoder->stream_ = av_find_best_stream(decoder->format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (decoder->stream_ < 0 || !codec)
        return refuse(QStringLiteral("%1 holds no audio that can be decoded").arg(path));
    AVStream* stream = decoder->format_->streams[decoder->stream_];
    // The demuxer may drop the packets of every other stream; decodeFrame still checks the stream
    // index of each packet.
    for (unsigned i = 0; i < decoder->format_->nb_streams; ++i) {
        if (static_cast<int>(i) != decoder->stream_)
            decoder->format_->streams[i]->discard = AVDISCARD_ALL;
    }

    decoder->codec_ = avcodec_alloc_context3(codec);
    decoder->packet_ = av_packet_alloc();
    decoder->frame_ = av_frame_alloc();
    if (!decoder->codec_ || !decoder->packet_ || !decoder->frame_)
        return refuse(QStringLiteral("Out of memory"));
    avcodec_parameters_to_context(decoder->codec_, stream->codecpar);
    // Frames then carry timestamps in the stream's time base, which convertFrame uses to place
    // them after a seek.
    decoder->codec_->pkt_timebase = stream->time_base;
    code = avcodec_open2(decoder->codec_, codec, nullptr);
    if (code < 0)
        return refuse(QStringLiteral("Cannot decode %1: %2").arg(path, errorString(code)));

    // Container durations count AV_TIME_BASE units (microseconds), so 183,500,000 gives 183.5 s.
    // Without one, the stream's own duration is used, or 0 when that is missing too.
    if (decoder->format_->duration != AV_NOPTS_VALUE)
        decoder->duration_ = static_cast<double>(decoder->format_->duration) / AV_TIME_BASE;
    else
        decoder->duration_ = seconds(stream->duration, stream->time_base);
    // This is subtracted from frame times and added to seek targets, so positions count from the
    // first sample.
    decoder->startTime_ = seconds(stream->start_time, stream->time_base);

    if (!decoder->decodeFrame())
        return refuse(QStringLiteral("%1 holds no audio that can be decoded").arg(path));
    // The output format is not set yet, so the first pending() call converts this frame instead of
    // decoding past it.
    decoder->frameWaiting_ = true;
    return decoder;
}

AudioDecoder::~AudioDecoder()
{
    swr_free(&resampler_);
    av_channel_layout_uninit(&resamplerInputLayout_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
}

int AudioDecoder::sourceSampleRate() const
{
    return codec_->sample_rate;
}

int AudioDecoder::sourceChannelCount() const
{
    return codec_->ch_layout.nb_channels;
}

void AudioDecoder::setOutputFormat(int sampleRate, int channelCount)
{
    outputRate_ = sampleRate;
    outputChannels_ = channelCount;
    // An impossible format makes the next convertFrame() build a new resampler for the new output.
    resamplerInputFormat_ = -1;
}

bool AudioDecoder::fail(const QString& what, int code)
{
    status_ = Status::Failed;
    errorText_ = what + QStringLiteral(": ") + errorString(code);
    return false;
}

// Decodes the next frame of the audio stream into frame_. Damaged packets are skipped; false at
// the end of the file or on a failure that ends decoding (status_ says which).
bool AudioDecoder::decodeFrame()
{
    for (;;) {
        int code = avcodec_receive_frame(codec_, frame_);
        if (code == 0)
            return true;
        if (code == AVERROR_EOF) {
            status_ = Status::EndOfFile;
            return false;
        }
        // Any error other than running out of memory is treated as damaged data, and decoding
        // tries the next frame.
        if (code != AVERROR(EAGAIN)) {
            if (isFatalCodecError(code))
                return fail(QStringLiteral("Decoding failed"), code);
            continue;
        }
        code = av_read_frame(format_, packet_);
        if (code == AVERROR_EOF) {
            // The first end of input sends a null packet so the codec gives up the frames it still
            // holds; a second end stops decoding.
            if (inputEnded_) {
                status_ = Status::EndOfFile;
                return false;
            }
            inputEnded_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (code < 0)
            return fail(QStringLiteral("Reading failed"), code);
        if (packet_->stream_index == stream_) {
            code = avcodec_send_packet(codec_, packet_);
            if (code < 0 && isFatalCodecError(code)) {
                av_packet_unref(packet_);
                return fail(QStringLiteral("Decoding failed"), code);
            }
        }
        av_packet_unref(packet_);
    }
}

// Converts frame_ into converted_, dropping what lies before a seek target.
bool AudioDecoder::convertFrame()
{
    AVChannelLayout inputLayout {};
    // A layout that gives only a channel count gets the default layout for that count, so the
    // resampler and the comparison below see an ordered layout.
    if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inputLayout, frame_->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inputLayout, &frame_->ch_layout);

    // The resampler is rebuilt whenever the frame's format, rate or layout differs from its setup,
    // for example after setOutputFormat or a change inside the stream.
    if (!resampler_ || frame_->format != resamplerInputFormat_ || frame_->sample_rate != resamplerInputRate_
        || av_channel_layout_compare(&inputLayout, &resamplerInputLayout_) != 0) {
        AVChannelLayout outputLayout {};
        av_channel_layout_default(&outputLayout, outputChannels_);
        const int code = swr_alloc_set_opts2(&resampler_, &outputLayout, AV_SAMPLE_FMT_S16, outputRate_, &inputLayout,
            static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
        if (code < 0 || swr_init(resampler_) < 0) {
            av_channel_layout_uninit(&inputLayout);
            return fail(QStringLiteral("Cannot convert the audio"), code < 0 ? code : AVERROR(EINVAL));
        }
        resamplerInputFormat_ = frame_->format;
        resamplerInputRate_ = frame_->sample_rate;
        av_channel_layout_uninit(&resamplerInputLayout_);
        resamplerInputLayout_ = inputLayout;
    } else {
        av_channel_layout_uninit(&inputLayout);
    }

    // This leaves room for every sample the frame can yield plus what the resampler still buffers;
    // converted_ only grows, so later frames reuse it.
    const int capacity = swr_get_out_samples(resampler_, frame_->nb_samples);
    const auto bytes = static_cast<size_t>(capacity) * bytesPerFrame();
    if (converted_.size() < bytes)
        converted_.resize(bytes);
    auto* out = reinterpret_cast<uint8_t*>(converted_.data());
    const int produced = swr_convert(
        resampler_, &out, capacity, const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
    if (produced < 0)
        return fail(QStringLiteral("Cannot convert the audio"), produced);
    convertedSize_ = static_cast<qsizetype>(produced) * bytesPerFrame();
    convertedOffset_ = 0;

    if (skipUntil_ >= 0) {
        const int64_t pts = frame_->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
            const double start = seconds(pts, format_->streams[stream_]->time_base) - startTime_;
            // Trims what lies before the target. For a target of 10.0 s, a frame starting at 9.98
            // s at 48,000 Hz loses llround(0.02 * 48000) = 960 frames, which is 3,840 bytes in
            // stereo. A frame starting after the target gives a negative count, which is clamped
            // to 0.
            const auto skipFrames = static_cast<qsizetype>(std::llround((skipUntil_ - start) * outputRate_));
            convertedOffset_ = std::clamp<qsizetype>(skipFrames * bytesPerFrame(), 0, convertedSize_);
            // A frame lying wholly before the target is dropped, and trimming goes on with the
            // next one, because pending() keeps decoding while nothing is left.
            if (convertedOffset_ == convertedSize_)
                return true;
        }
        // Reached on the first frame that keeps samples, or on a frame without a timestamp; either
        // one ends trimming.
        skipUntil_ = -1;
    }
    return true;
}

std::span<const char> AudioDecoder::pending()
{
    // The loop stops once unread bytes exist or status_ leaves Decoding; a failed convertFrame()
    // sets Failed through fail().
    while (convertedOffset_ >= convertedSize_ && status_ == Status::Decoding) {
        if (frameWaiting_)
            frameWaiting_ = false;
        else if (!decodeFrame())
            break;
        if (!convertFrame())
            break;
    }
    if (convertedOffset_ >= convertedSize_)
        return {};
    return { converted_.data() + convertedOffset_, static_cast<size_t>(convertedSize_ - convertedOffset_) };
}

void AudioDecoder::consume(qsizetype bytes)
{
    convertedOffset_ = std::min(convertedOffset_ + bytes, convertedSize_);
}

bool AudioDecoder::seek(double target)
{
    // The target is given in AV_TIME_BASE units: 10 s with a 0.5 s start time becomes 10,500,000.
    const auto timestamp = static_cast<int64_t>((target + startTime_) * AV_TIME_BASE);
    // With no stream given and the latest allowed time equal to the target, the demuxer lands at
    // or before it, and convertFrame trims the rest to the sample.
    const int code = avformat_seek_file(format_, -1, INT64_MIN, timestamp, timestamp, 0);
    if (code < 0)
        return fail(QStringLiteral("Seeking failed"), code);
    avcodec_flush_buffers(codec_);
    if (resampler_)
        swr_init(resampler_);
    frameWaiting_ = false;
    inputEnded_ = false;
    convertedSize_ = 0;
    convertedOffset_ = 0;
    skipUntil_ = target;
    // A seek revives a decoder that had reached the end or failed.
    status_ = Status::Decoding;
    errorText_.clear();
    return true;
}
