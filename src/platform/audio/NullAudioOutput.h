#pragma once

#include "platform/audio/AudioOutput.h"

// Plays nothing and keeps time by the steady clock, as a device would.
class NullAudioOutput final : public AudioOutput {
public:
    bool restart(const QAudioFormat& format, qsizetype bufferBytes) override;
    void suspend() override;
    void resume() override;
    [[nodiscard]] qsizetype bytesFree() const override;
    qsizetype write(const char* data, qsizetype length) override;
    [[nodiscard]] std::chrono::microseconds played() const override;

private:
    using Clock = std::chrono::steady_clock;
    [[nodiscard]] qint64 playedBytes() const;

    QAudioFormat format_;
    qsizetype capacity_ = 0;
    qint64 written_ = 0;
    qint64 playedBefore_ = 0;
    bool running_ = false;
    Clock::time_point runningSince_;
};
