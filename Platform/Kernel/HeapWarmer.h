// The heap's next pages made ready on a thread of their own, for a thread about to allocate a lot.
#pragma once

#include "Platform/Kernel/PageWarmer.h"

#include <cstddef>
#include <span>

namespace Platform
{

// Takes a block of `bytes` from the heap and brings its pages in on a thread of its own (PageWarmer);
// Release waits for that and gives the block back, so that what the calling thread allocates next
// takes pages that are already in instead of meeting each one's first-write fault.
//
// For that the block must come from the heap and stay in the process once freed, so the allocator is
// first set (KeepLargeBlocksInTheHeap) to serve blocks up to LargestHeapBlock from the heap rather
// than from mappings of their own, and to keep up to KeptFreeBytes of freed memory at the heap's top
// rather than hand it back to the system. Both hold for the rest of the process.
class HeapWarmer
{
public:
    explicit HeapWarmer(size_t bytes);
    ~HeapWarmer();
    HeapWarmer(const HeapWarmer&) = delete;
    HeapWarmer& operator=(const HeapWarmer&) = delete;

    // Returns once the block's pages are in.
    void Wait() { mWarmer.Wait(); }
    // Waits for the pages, then frees the block; nothing after the first call.
    void Release();

    // The block taken from the heap (empty when none could be had, and once released).
    std::span<unsigned char> GetBlock() const { return {mBlock, mBlock ? mBytes : 0}; }

    static constexpr size_t LargestHeapBlock = size_t(16) << 20;
    static constexpr size_t KeptFreeBytes = size_t(32) << 20;
    // Sets the allocator as described above; false where the allocator takes no such settings.
    static bool KeepLargeBlocksInTheHeap();
    // Hands the heap's free memory back to the system: what the setting above keeps at the heap's top
    // and the free pages inside it. For a program whose start has freed what only the start needed.
    // True when some went back; false when none did or the allocator takes no such request.
    static bool GiveBackFreeMemory();

private:
    unsigned char* mBlock = nullptr;
    size_t mBytes = 0;
    PageWarmer mWarmer;
};

} // namespace Platform
