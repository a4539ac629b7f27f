/*
 * Stores the Now Playing information and an optional player reader, and announces each change by
 * signal. The process-wide default center can be swapped for an installed one without taking
 * ownership of it.
 */
#include "platform/mediacontrols/NowPlayingInfoCenter.h"

namespace {
NowPlayingInfoCenter* installed = nullptr;
}

NowPlayingInfoCenter& NowPlayingInfoCenter::defaultCenter()
{
    static NowPlayingInfoCenter center;
    // An installed center takes precedence; with none, the function-local static built on the
    // first call is answered.
    return installed ? *installed : center;
}

void NowPlayingInfoCenter::setDefault(NowPlayingInfoCenter* center)
{
    installed = center;
}

void NowPlayingInfoCenter::setNowPlayingInfo(std::optional<NowPlayingInfo> info)
{
    info_ = std::move(info);
    emit nowPlayingInfoChanged();
}

NowPlayingInfoCenter::PlayerReading NowPlayingInfoCenter::readPlayer() const
{
    // Without a reader the answer is a default reading: Stopped at position 0.
    return reader_ ? reader_() : PlayerReading {};
}

void NowPlayingInfoCenter::announcePlayerState()
{
    emit playerStateChanged();
}
