#include "platform/core/FreedMemory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <thread>
#include <vector>

// A thread that filled its heap with small blocks and freed them keeps those pages written, out of
// the reach of malloc_trim, until it hands its heap back; even after a large block freed elsewhere
// (a long list's buffer) would have raised the allocator's thresholds.
TEST(FreedMemory, AThreadHandsItsHeapBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no thread heaps";
#endif
    fixHeapThresholds();
    void* large = std::malloc(16 << 20);
    asm volatile("" : : "r"(large) : "memory");
    std::free(large);
    constexpr std::size_t filled = 4 << 20;
    std::size_t freed = 0;
    std::size_t handedBack = 0;
    std::thread([&] {
        std::vector<void*> blocks;
        blocks.reserve(filled / 64);
        for (std::size_t i = 0; i < filled / 64; ++i)
            blocks.push_back(std::malloc(64));
        for (void* block : blocks)
            std::free(block);
        returnFreedMemory();
        freed = mallinfo2().arena;
        returnThreadHeap();
        handedBack = mallinfo2().arena;
    }).join();
    EXPECT_GE(freed - handedBack, filled / 2) << freed << " bytes in heaps before, " << handedBack << " after";
}
