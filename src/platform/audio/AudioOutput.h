#pragma once

#include <QAudioDevice>
#include <QAudioFormat>

#include <chrono>
#include <memory>

// Where decoded audio goes: a stream that plays what is written to it. Made and used on the
// audio thread only.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts a fresh stream in `format` holding up to `bufferBytes`, dropping what the previous
    // one still held; false when the device refuses it.
    virtual bool restart(const QAudioFormat& format, qsizetype bufferBytes) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    [[nodiscard]] virtual qsizetype bytesFree() const = 0;
    virtual qsizetype write(const char* data, qsizetype length) = 0;
    // Audio played since restart().
    [[nodiscard]] virtual std::chrono::microseconds played() const = 0;

    // The device's output, or the null output when there is no device or TUNEVALE_AUDIO_OUTPUT
    // is "null".
    [[nodiscard]] static QAudioDevice chooseDevice();
    [[nodiscard]] static std::unique_ptr<AudioOutput> make(const QAudioDevice& device);
    // The format closest to the source's that `device` plays (16-bit, one or two channels).
    [[nodiscard]] static QAudioFormat formatFor(const QAudioDevice& device, int sampleRate, int channelCount);
};
