#pragma once

#include <QString>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <memory>
#include <span>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
class MediaInput;

// One file's audio, decoded with FFmpeg and converted to interleaved signed 16-bit samples at
// the rate and channel count the output asks for. Used by one thread at a time.
class AudioDecoder {
public:
    enum class Status { Decoding, EndOfFile, Failed };

    // Opens `path` and decodes its first audio frame, so that a file without decodable audio
    // is refused here; none, with the reason in `error`, on failure.
    static std::unique_ptr<AudioDecoder> open(const QString& path, QString* error);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    [[nodiscard]] double duration() const { return duration_; }
    [[nodiscard]] int sourceSampleRate() const;
    [[nodiscard]] int sourceChannelCount() const;

    // Sets the converted format: one or two channels at a rate above 0.
    void setOutputFormat(int sampleRate, int channelCount);
    [[nodiscard]] int bytesPerFrame() const { return outputChannels_ * 2; }

    // Converted audio not handed out yet, decoding more when none is left. Empty at the end of
    // the file or after a failure: status() tells which.
    std::span<const char> pending();
    void consume(qsizetype bytes);
    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] QString errorText() const { return errorText_; }

    // Continues from `seconds`, exactly to the sample; false (and Failed) when the file cannot seek.
    bool seek(double seconds);

private:
    AudioDecoder() = default;
    bool decodeFrame();
    bool convertFrame();
    bool fail(const QString& what, int code);

    // Opened as the library reads songs: regular files only, the container found quickly.
    std::unique_ptr<MediaInput> input_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    double duration_ = 0;
    double startTime_ = 0;
    bool frameWaiting_ = false;
    bool inputEnded_ = false;
    double skipUntil_ = -1;
    int outputRate_ = 0;
    int outputChannels_ = 0;
    // The layout, format and rate the resampler was set up for.
    AVChannelLayout resamplerInputLayout_ {};
    int resamplerInputFormat_ = -1;
    int resamplerInputRate_ = 0;
    std::vector<char> converted_;
    qsizetype convertedSize_ = 0;
    qsizetype convertedOffset_ = 0;
    Status status_ = Status::Decoding;
    QString errorText_;
};
