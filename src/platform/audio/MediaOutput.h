#pragma once

#include <QByteArray>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>

// Owning handles of FFmpeg's objects, freed by FFmpeg's own calls.
struct FFmpegFree {
    void operator()(AVFormatContext* context) const;
    void operator()(AVCodecContext* context) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwrContext* context) const;
};
using CodecContext = std::unique_ptr<AVCodecContext, FFmpegFree>;
using Frame = std::unique_ptr<AVFrame, FFmpegFree>;
using Packet = std::unique_ptr<AVPacket, FFmpegFree>;
using Resampler = std::unique_ptr<SwrContext, FFmpegFree>;

// How the audio stream of an output is encoded.
struct AudioEncoding {
    const AVCodec* codec = nullptr;
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    int sampleRate = 0;
    const AVChannelLayout* layout = nullptr;
    // 0 keeps the codec's default.
    int64_t bitRate = 0;
};

// A media file written with libavformat: its container, with the encoder of an audio stream once
// one is added. Each call answers FFmpeg's error code when it fails, 0 or more otherwise. Closing
// without `finish` leaves the file incomplete; the caller removes it.
class MediaOutput {
public:
    MediaOutput();
    ~MediaOutput();
    MediaOutput(const MediaOutput&) = delete;
    MediaOutput& operator=(const MediaOutput&) = delete;

    // The container for `path`: the one `format` names, else the one the file name's extension
    // picks.
    int create(const QString& path, const char* format = nullptr);
    [[nodiscard]] AVFormatContext* context() const { return context_.get(); }

    // Opens an encoder and adds the stream it fills.
    int addEncodedAudio(const AudioEncoding& encoding);
    [[nodiscard]] AVCodecContext* encoder() const { return encoder_.get(); }
    // A frame for `samples` samples in the encoder's format; null when it cannot be had.
    [[nodiscard]] Frame encoderFrame(int samples) const;

    // Opens the file and writes the header, with the muxer's `options`.
    int begin(AVDictionary** options);
    // `packet`, timed in units of `from`, as a packet of `stream`.
    int write(AVPacket* packet, AVRational from, const AVStream* stream);
    // Sends `frame` to the encoder, or with none flushes it, and writes every packet it has ready.
    int encode(const AVFrame* frame);
    // Writes the trailer and closes the file; only then is the file complete.
    int finish();

private:
    QByteArray fileName_;
    std::unique_ptr<AVFormatContext, FFmpegFree> context_;
    CodecContext encoder_;
    AVStream* encoded_ = nullptr;
    Packet packet_;
};
