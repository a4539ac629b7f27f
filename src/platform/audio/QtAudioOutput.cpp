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
    sink_->suspend();
}

void QtAudioOutput::resume()
{
    sink_->resume();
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
