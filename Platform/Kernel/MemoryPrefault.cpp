/*
 * Rounds the range out to whole pages and asks madvise to populate them for writing.
 */
#include "Platform/Kernel/MemoryPrefault.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace Platform
{

bool PrefaultForWriting(void* start, size_t bytes)
{
    if (start == nullptr || bytes == 0)
        return false;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(start) & ~(page - 1);
    // With 4096-byte pages, start 0x1010 and 100 bytes give first 0x1000, end 0x2000: one page.
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes + page - 1) & ~(page - 1);
    return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
}

} // namespace Platform
