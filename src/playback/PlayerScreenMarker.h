#pragma once

#include <QtGlobal>

// Values of PlaybackEngine::playScreen: the player screen is on screen, or has gone. Only "shown"
// is ever tested: it means the screen moves to the next and previous song itself.
namespace PlayerScreenMarker {
inline constexpr qint64 shown = 12345;
inline constexpr qint64 gone = 9876;
} // namespace PlayerScreenMarker
