#pragma once

// Hands the pages that the heap holds free back to the system. The allocator keeps what a burst of
// work freed (the launch, a scan of thousands of songs) for its next allocations; the app calls
// this once such a burst is over, so that it idles at what it actually uses. Takes a few
// milliseconds; any thread.
void returnFreedMemory();
