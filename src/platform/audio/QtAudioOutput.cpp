#include "platform/audio/QtAudioOutput.h"

#include <QAudioSink>

namespace {
class QtAudioOutput final : public AudioOutput {
public:
    explicit QtAudioOutput(QAudioDevice device)
        : device_(std::move(device))
    { }

    ~QtAudioOutput() override
    {
        if (sink_)
            sink_->stop();
    }

    bool restart(const QAudioFormat& format, qsizetype bufferBytes) override
    {
        if (!sink_ || sink_->format() != format)
            sink_ = std::make_unique<QAudioSink>(device_, format);
        sink_->setBufferSize(bufferBytes);
        stream_ = sink_->start();
        return stream_ && sink_->error() == QAudio::NoError;
    }

    void suspend() override
    {
        if (!streamLost())
            sink_->suspend();
    }

    void resume() override
    {
        if (!streamLost())
            sink_->resume();
    }

    [[nodiscard]] qsizetype bytesFree() const override { return sink_->bytesFree(); }

    qsizetype write(const char* data, qsizetype length) override { return stream_ ? stream_->write(data, length) : 0; }

    [[nodiscard]] std::chrono::microseconds played() const override
    {
        return std::chrono::microseconds(sink_->processedUSecs());
    }

private:
    // PulseAudio ends the stream of a device that goes away when no other can take it; the sink
    // then reports no room at all, and Qt 6.4 aborts the process when such a stream is paused or
    // resumed.
    [[nodiscard]] bool streamLost() const { return sink_->bytesFree() < 0; }

    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* stream_ = nullptr;
};
} // namespace

std::unique_ptr<AudioOutput> makeQtAudioOutput(QAudioDevice device)
{
    return std::make_unique<QtAudioOutput>(std::move(device));
}
