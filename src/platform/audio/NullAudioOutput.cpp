/*
 * Stands in for an audio device by counting bytes instead of playing them: written bytes fill a
 * buffer of the restart's size and drain at the format's rate by the injected clock. Played bytes
 * are the total banked at the last suspend or refill plus the time run since then. Free room is
 * the capacity less the bytes still queued.
 */
#include "platform/audio/NullAudioOutput.h"

#include "platform/audio/AudioDurations.h"

#include <algorithm>

using std::chrono::duration_cast;
using std::chrono::microseconds;

NullAudioOutput::NullAudioOutput(std::function<Clock::time_point()> now)
    : now_(std::move(now))
{ }

bool NullAudioOutput::restart(const QAudioFormat& format, qsizetype bufferBytes)
{
    format_ = format;
    capacity_ = bufferBytes;
    written_ = 0;
    playedBefore_ = 0;
    running_ = true;
    runningSince_ = now_();
    return true;
}

qint64 NullAudioOutput::playedBytes() const
{
    qint64 bytes = playedBefore_;
    if (running_) {
        bytes += bytesForDuration(format_, duration_cast<microseconds>(now_() - runningSince_));
    }
    // The cap stops the position at the end of the written audio, as a starved device stops.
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
    runningSince_ = now_();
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
        runningSince_ = now_();
    }
    const qsizetype accepted = std::min(length, bytesFree());
    written_ += accepted;
    return accepted;
}

microseconds NullAudioOutput::played() const
{
    return durationForBytes(format_, playedBytes());
}
