#pragma once

#include "platform/audio/AudioOutput.h"

class QAudioSink;
class QIODevice;

// A Qt Multimedia sink on PulseAudio or PipeWire, fed in push mode.
class QtAudioOutput final : public AudioOutput {
public:
    explicit QtAudioOutput(QAudioDevice device);
    ~QtAudioOutput() override;

    bool restart(const QAudioFormat& format, qsizetype bufferBytes) override;
    void suspend() override;
    void resume() override;
    [[nodiscard]] qsizetype bytesFree() const override;
    qsizetype write(const char* data, qsizetype length) override;
    [[nodiscard]] std::chrono::microseconds played() const override;

private:
    [[nodiscard]] bool streamLost() const;

    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* stream_ = nullptr;
};
