#pragma once

#include <QString>

// Fixes the allocator's thresholds; called first thing in main, before any thread starts. glibc
// otherwise raises them to the largest block freed so far (up to 32 MiB) and lets every thread's
// heap keep twice that much freed memory written at its top; fixed, each keeps at most 1 MiB, and
// blocks of up to 2 MiB (a decoder's state) still come from the heap rather than fresh pages.
void fixHeapThresholds();

// Hands the pages that the heap holds free back to the system. The allocator keeps what a burst of
// work freed (the launch, a scan of thousands of songs) for its next allocations; the app calls
// this once such a burst is over, so that it idles at what it actually uses. Takes a few
// milliseconds; any thread.
void returnFreedMemory();

// Hands back the free top of the calling thread's heap, which returnFreedMemory() cannot reach:
// glibc trims a thread's heap only when a large block freed there finds the top over the trim
// threshold. For a thread at the end of a burst of work, after fixHeapThresholds().
void returnThreadHeap();

// A copy of `text` with storage of its own, allocated on the calling thread. What is kept long
// from a burst of short-lived work is copied out of it, so that its pages free up whole.
[[nodiscard]] QString freshCopy(const QString& text);
