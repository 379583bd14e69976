#include "Platform/Kernel/PageWarmer.h"

#include "Platform/Kernel/MemoryPrefault.h"

#include <cstdint>
#include <system_error>
#include <unistd.h>

namespace Platform
{
namespace
{

void WarmPages(void* start, size_t bytes)
{
    // The system brings the lot in at once where it can; the writes below then only settle each page's
    // mapping (and bring in what the system could not).
    PrefaultForWriting(start, bytes);
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t end = reinterpret_cast<uintptr_t>(start) + bytes;
    // One byte of each page the range meets, the byte itself inside the range.
    for (uintptr_t at = reinterpret_cast<uintptr_t>(start); at < end; at = (at & ~(page - 1)) + page)
    {
        volatile unsigned char* byte = reinterpret_cast<volatile unsigned char*>(at);
        *byte = *byte;
    }
}

} // namespace

PageWarmer::PageWarmer(void* start, size_t bytes)
{
    if (start == nullptr || bytes == 0)
        return;
    try
    {
        mThread = std::thread([start, bytes] { WarmPages(start, bytes); });
    }
    catch (const std::system_error&)
    {
        // No thread: the pages come in as they are used.
    }
}

PageWarmer::~PageWarmer()
{
    Wait();
}

void PageWarmer::Wait()
{
    if (mThread.joinable())
        mThread.join();
}

} // namespace Platform
