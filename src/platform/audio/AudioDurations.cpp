/*
 * Converts between byte counts and play time through whole frames. One second at 44,100 Hz stereo
 * 16-bit is 176,400 bytes, and 176,402 bytes gives back exactly one second.
 */
#include "platform/audio/AudioDurations.h"

qint64 bytesForDuration(const QAudioFormat& format, std::chrono::microseconds duration)
{
    if (!format.isValid())
        return 0;
    const qint64 frames = duration.count() * format.sampleRate() / 1'000'000;
    return frames * format.bytesPerFrame();
}

std::chrono::microseconds durationForBytes(const QAudioFormat& format, qint64 bytes)
{
    if (!format.isValid())
        return {};
    const qint64 frames = bytes / format.bytesPerFrame();
    return std::chrono::microseconds(frames * 1'000'000 / format.sampleRate());
}
