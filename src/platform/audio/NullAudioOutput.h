#pragma once

#include "platform/audio/AudioOutput.h"

#include <functional>

// Plays nothing and keeps time by the steady clock, as a device would.
class NullAudioOutput final : public AudioOutput {
public:
    using Clock = std::chrono::steady_clock;

    // Tests tell the time through `now`.
    explicit NullAudioOutput(std::function<Clock::time_point()> now = Clock::now);

    bool restart(const QAudioFormat& format, qsizetype bufferBytes) override;
    void suspend() override;
    void resume() override;
    [[nodiscard]] qsizetype bytesFree() const override;
    qsizetype write(const char* data, qsizetype length) override;
    [[nodiscard]] std::chrono::microseconds played() const override;

private:
    [[nodiscard]] qint64 playedBytes() const;

    std::function<Clock::time_point()> now_;
    QAudioFormat format_;
    qsizetype capacity_ = 0;
    qint64 written_ = 0;
    qint64 playedBefore_ = 0;
    bool running_ = false;
    Clock::time_point runningSince_;
};
