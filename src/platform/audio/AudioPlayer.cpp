/*
 * Builds players through a replaceable factory, falling back to the FFmpeg player, and clamps
 * requested positions.
 */
#include "platform/audio/AudioPlayer.h"

#include "platform/audio/FFmpegAudioPlayer.h"

#include <cmath>

namespace {
AudioPlayer::Factory& installedFactory()
{
    static AudioPlayer::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::make(const QUrl& url, QString* error)
{
    if (const auto& factory = installedFactory())
        return factory(url, error);
    return FFmpegAudioPlayer::open(url, error);
}

void AudioPlayer::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

double AudioPlayer::clampedTime(double seconds) const
{
    // NaN becomes 0 and a negative duration counts as 0, so asking for 250 s of a 180 s song gives
    // 180.
    if (std::isnan(seconds))
        return 0;
    return std::clamp(seconds, 0.0, std::max(duration(), 0.0));
}
