#include "Platform/Kernel/HeapWarmer.h"

#include <cstdlib>
#include <malloc.h>

namespace Platform
{
namespace
{

unsigned char* TakeBlock(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    HeapWarmer::KeepLargeBlocksInTheHeap();
    return static_cast<unsigned char*>(std::malloc(bytes));
}

} // namespace

HeapWarmer::HeapWarmer(size_t bytes)
    : mBlock(TakeBlock(bytes)), mBytes(bytes), mWarmer(mBlock, mBlock ? bytes : 0)
{
}

HeapWarmer::~HeapWarmer()
{
    Release();
}

void HeapWarmer::Release()
{
    Wait();
    std::free(mBlock);
    mBlock = nullptr;
}

bool HeapWarmer::KeepLargeBlocksInTheHeap()
{
#if defined(__GLIBC__)
    // Each setting also ends the allocator's own moving of the mapping threshold, which would start
    // from 128 KiB.
    return mallopt(M_MMAP_THRESHOLD, int(LargestHeapBlock)) == 1 &&
           mallopt(M_TRIM_THRESHOLD, int(KeptFreeBytes)) == 1;
#else
    return false;
#endif
}

bool HeapWarmer::GiveBackFreeMemory()
{
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

} // namespace Platform
