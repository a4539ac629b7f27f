#pragma once

class QQuickWindow;

// Start-up milestones for the start-up benchmark. With TUNEVALE_FRAME_STAMPS set in the
// environment, a window's first frame and the first frame that shows each milestone are written to
// standard error as "frame stamp: <milestone> <CLOCK_MONOTONIC nanoseconds>", stamped when the
// frame has been swapped. Without the variable nothing is watched or written. Main thread only.
namespace FrameStamps {
// Stamps "first frame" at the first swap of `window`, which later milestones are shown in.
void watch(QQuickWindow* window);
// Stamps `milestone` at the first swap of a frame made from the scene as it stands now; once per
// milestone, and only when a window is watched.
void reach(const char* milestone);
} // namespace FrameStamps
