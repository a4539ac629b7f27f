#include "platform/audio/NullAudioOutput.h"

#include <algorithm>

using std::chrono::duration_cast;
using std::chrono::microseconds;

bool NullAudioOutput::restart(const QAudioFormat& format, qsizetype bufferBytes)
{
    format_ = format;
    capacity_ = bufferBytes;
    written_ = 0;
    playedBefore_ = 0;
    running_ = true;
    runningSince_ = Clock::now();
    return true;
}

qint64 NullAudioOutput::playedBytes() const
{
    qint64 bytes = playedBefore_;
    if (running_) {
        bytes += format_.bytesForDuration(duration_cast<microseconds>(Clock::now() - runningSince_).count());
    }
    return std::min(bytes, written_);
}

void NullAudioOutput::suspend()
{
    playedBefore_ = playedBytes();
    running_ = false;
}

void NullAudioOutput::resume()
{
    running_ = true;
    runningSince_ = Clock::now();
}

qsizetype NullAudioOutput::bytesFree() const
{
    return capacity_ - (written_ - playedBytes());
}

qsizetype NullAudioOutput::write(const char*, qsizetype length)
{
    // A device that ran dry starts again from what it is given now.
    if (running_ && playedBytes() == written_) {
        playedBefore_ = written_;
        runningSince_ = Clock::now();
    }
    const qsizetype accepted = std::min(length, bytesFree());
    written_ += accepted;
    return accepted;
}

microseconds NullAudioOutput::played() const
{
    return microseconds(format_.durationForBytes(playedBytes()));
}
