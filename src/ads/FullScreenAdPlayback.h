#pragma once

#include <functional>

// How a full-screen ad stops the music while it covers the app and brings it back afterwards.
// The app's are the delegate's pause and resume, installed by the launch (nothing before it);
// tests give a loader their own.
struct FullScreenAdPlayback {
    std::function<void()> pause;
    std::function<void()> resume;

    static FullScreenAdPlayback& app();
};
