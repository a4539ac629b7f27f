#pragma once

#include <QString>

// Hands the pages that the heap holds free back to the system. The allocator keeps what a burst of
// work freed (the launch, a scan of thousands of songs) for its next allocations; the app calls
// this once such a burst is over, so that it idles at what it actually uses. Takes a few
// milliseconds; any thread.
void returnFreedMemory();

// A copy of `text` with storage of its own, allocated on the calling thread. What is kept long
// from a burst of short-lived work is copied out of it, so that its pages free up whole.
[[nodiscard]] QString freshCopy(const QString& text);
