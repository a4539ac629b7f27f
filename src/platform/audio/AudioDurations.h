#pragma once

#include <QAudioFormat>

#include <chrono>

// Bytes and play time of audio in `format`, counted in whole frames with 64-bit arithmetic:
// QAudioFormat's own conversions take and give 32-bit byte counts, which run out after some
// three hours of CD-quality audio. An invalid format gives zero.
[[nodiscard]] qint64 bytesForDuration(const QAudioFormat& format, std::chrono::microseconds duration);
[[nodiscard]] std::chrono::microseconds durationForBytes(const QAudioFormat& format, qint64 bytes);
