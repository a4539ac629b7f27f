#pragma once

#include <QMutex>
#include <QtGlobal>

#include <algorithm>
#include <chrono>

// Where the audio thread's playback stands, read by the main thread: the position when it was
// last stored, whether it runs on from there, and how far it can run before the written audio
// ends.
class PlaybackPosition {
public:
    using Clock = std::chrono::steady_clock;

    struct Snapshot {
        quint64 generation = 0;
        double seconds = 0;
        double limit = 0;
        bool running = false;
        Clock::time_point at;

        [[nodiscard]] double now(Clock::time_point when) const
        {
            if (!running)
                return seconds;
            return std::min(limit, seconds + std::chrono::duration<double>(when - at).count());
        }
    };

    void store(const Snapshot& snapshot)
    {
        QMutexLocker lock(&mutex_);
        snapshot_ = snapshot;
    }

    [[nodiscard]] Snapshot load() const
    {
        QMutexLocker lock(&mutex_);
        return snapshot_;
    }

private:
    mutable QMutex mutex_;
    Snapshot snapshot_;
};
