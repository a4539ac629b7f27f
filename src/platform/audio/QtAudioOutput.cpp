#include "platform/audio/QtAudioOutput.h"

#include <QAudioSink>

QtAudioOutput::QtAudioOutput(QAudioDevice device)
    : device_(std::move(device))
{ }

QtAudioOutput::~QtAudioOutput()
{
    if (sink_)
        sink_->stop();
}

bool QtAudioOutput::restart(const QAudioFormat& format, qsizetype bufferBytes)
{
    if (!sink_ || sink_->format() != format)
        sink_ = std::make_unique<QAudioSink>(device_, format);
    sink_->setBufferSize(bufferBytes);
    stream_ = sink_->start();
    return stream_ && sink_->error() == QAudio::NoError;
}

void QtAudioOutput::suspend()
{
    if (!streamLost())
        sink_->suspend();
}

void QtAudioOutput::resume()
{
    if (!streamLost())
        sink_->resume();
}

// PulseAudio ends the stream of a device that goes away when no other can take it; the sink then
// reports no room at all, and Qt 6.4 aborts the process when such a stream is paused or resumed.
bool QtAudioOutput::streamLost() const
{
    return sink_->bytesFree() < 0;
}

qsizetype QtAudioOutput::bytesFree() const
{
    return sink_->bytesFree();
}

qsizetype QtAudioOutput::write(const char* data, qsizetype length)
{
    return stream_ ? stream_->write(data, length) : 0;
}

std::chrono::microseconds QtAudioOutput::played() const
{
    return std::chrono::microseconds(sink_->processedUSecs());
}
