// Bringing memory that is about to be used into the process on a thread of its own.
#pragma once

#include <cstddef>
#include <thread>

namespace Platform
{

// Makes every page under [start, start + bytes) present and writable on a thread of its own while
// the caller goes on with other work: the pages are brought in (one system call for the lot where
// the system can), then each is written once with what it holds, which settles its mapping for every
// thread of the process. On a virtual machine whose host keeps its own map of the guest's pages, a
// first write to a page costs a trip to the host, about ten microseconds; a few thousand of them are
// then a noticeable wait for the thread that would have met them.
//
// Until Wait returns (the destructor waits too) the range belongs to the warmer: the caller neither
// reads nor writes it. Contents do not change. When no thread can be started, nothing is done and
// the pages come in as they are first used, as they would have without it.
class PageWarmer
{
public:
    PageWarmer(void* start, size_t bytes);
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // Returns once every page is in; at once when nothing was started or it has already returned.
    void Wait();

private:
    std::thread mThread;
};

} // namespace Platform
