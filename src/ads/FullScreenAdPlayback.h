#pragma once

#include <functional>

class FullScreenAd;

// How a full-screen ad stops the music while it covers the app and brings it back afterwards;
// each call names the ad it is for. The app's are the playback engine's pause and resume,
// installed by the launch (nothing before it); tests give a loader their own.
struct FullScreenAdPlayback {
    std::function<void(const FullScreenAd* ad)> pause;
    std::function<void(const FullScreenAd* ad)> resume;

    static FullScreenAdPlayback& app();
};
