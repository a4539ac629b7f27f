#pragma once

#include <functional>

// How a full-screen ad stops the music while it covers the app and brings it back afterwards.
// The app installs the delegate's pause and resume at launch; until then there is nothing to
// pause and both steps are skipped.
struct FullScreenAdPlayback {
    std::function<void()> pause;
    std::function<void()> resume;

    static FullScreenAdPlayback& app();
};
