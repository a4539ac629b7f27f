#include "platform/core/FreedMemory.h"

#include <malloc.h>

#include <cstdlib>

namespace {
constexpr int trimThreshold = 1 << 20;
constexpr int mapThreshold = 2 << 20;
} // namespace

void fixHeapThresholds()
{
    mallopt(M_MMAP_THRESHOLD, mapThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
}

void returnFreedMemory()
{
    malloc_trim(0);
}

void returnThreadHeap()
{
    // Taking a block of the trim threshold, below the mapping threshold, merges the heap's small
    // free blocks and takes it from this thread's heap; freeing it, glibc trims the heap's top
    // once that is over the threshold. The empty asm keeps the pair from being optimised away.
    void* block = std::malloc(trimThreshold);
    asm volatile("" : : "r"(block) : "memory");
    std::free(block);
}

QString freshCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}
