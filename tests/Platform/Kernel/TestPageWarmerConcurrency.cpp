#include "Platform/Kernel/HeapWarmer.h"
#include "Platform/Kernel/PageWarmer.h"

#include "Platform/Kernel/Support/ResidentPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{

const size_t kPage = size_t(sysconf(_SC_PAGESIZE));

using OrbTest::ResidentPages;

// The page faults the calling thread has taken so far.
long ThreadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// A fresh private mapping: none of its pages is in yet.
struct Mapping
{
    explicit Mapping(size_t count) : pages(count)
    {
        void* mapped =
            mmap(nullptr, pages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        bytes = mapped == MAP_FAILED ? nullptr : static_cast<unsigned char*>(mapped);
    }
    ~Mapping()
    {
        if (bytes)
            munmap(bytes, pages * kPage);
    }
    size_t pages;
    unsigned char* bytes;
};

// The pages the range meets come in (the partly covered first and last too, none beyond), what they
// held stays, and the caller's own writes afterwards meet no fault: the warmer's thread took them.
TEST(PageWarmerConcurrency, BringsInThePagesOfTheRangeForTheCallerAndKeepsWhatTheyHold)
{
    constexpr size_t kPages = 64;
    struct Case
    {
        size_t offset;
        size_t length;
        size_t firstPage;
        size_t lastPage;
    };
    const Case cases[] = {
        {2 * kPage + 100, 58 * kPage, 2, 60}, // from the middle of a page to the middle of another
        {5 * kPage, 40 * kPage, 5, 44},       // whole pages: the page after the end stays out
        {7 * kPage + 1, 1, 7, 7},             // one byte
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bytes " << c.offset << " to " << c.offset + c.length);
        Mapping mapping(kPages);
        ASSERT_NE(nullptr, mapping.bytes);
        unsigned char* bytes = mapping.bytes;
        // The range's first page holds something already.
        unsigned char* held = bytes + c.firstPage * kPage;
        for (size_t i = 0; i < kPage; ++i)
            held[i] = static_cast<unsigned char>(i * 7 + 1);
        {
            Platform::PageWarmer warmer(bytes + c.offset, c.length);
            warmer.Wait();
            warmer.Wait();
        }
        std::vector<bool> expected(kPages, false);
        for (size_t page = c.firstPage; page <= c.lastPage; ++page)
            expected[page] = true;
        EXPECT_EQ(expected, ResidentPages(bytes, kPages));
        for (size_t i = 0; i < kPage; ++i)
            ASSERT_EQ(static_cast<unsigned char>(i * 7 + 1), held[i]) << "byte " << i << " of the first page";
        if (c.lastPage != c.firstPage)
            EXPECT_EQ(0, bytes[c.lastPage * kPage + kPage / 2]);

        const long before = ThreadFaults();
        for (size_t page = c.firstPage + 1; page <= c.lastPage; ++page)
            bytes[page * kPage + 1] = 9;
        // A few faults of the system's own (the test's stack, say) may come; one per page does not.
        EXPECT_LT(ThreadFaults() - before, 10) << "the caller met the pages' first-write faults itself";
    }
}

// The destructor waits for the thread, so the memory can be let go of right after it; an empty
// range starts nothing.
TEST(PageWarmerConcurrency, TheDestructorWaitsAndAnEmptyRangeStartsNothing)
{
    for (int round = 0; round < 20; ++round)
    {
        auto* mapping = new Mapping(16);
        ASSERT_NE(nullptr, mapping->bytes);
        {
            Platform::PageWarmer warmer(mapping->bytes, 16 * kPage);
        }
        delete mapping; // unmapped under a thread still writing, it would fault
    }
    Platform::PageWarmer none(nullptr, 4096);
    none.Wait();
    std::vector<unsigned char> data(10);
    Platform::PageWarmer empty(data.data(), 0);
    empty.Wait();
}

// The whole pages inside a block.
std::pair<void*, size_t> WholePages(std::span<unsigned char> block)
{
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block.data()) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block.data()) + block.size()) & ~(kPage - 1);
    return {reinterpret_cast<void*>(first), (end - first) / kPage};
}

// The block comes from the heap with every page of it in, and Release gives it back once.
TEST(HeapWarmerConcurrency, TheBlockComesInAndGoesBackOnce)
{
    constexpr size_t kBytes = size_t(4) << 20;
    Platform::HeapWarmer heap(kBytes);
    const std::span<unsigned char> block = heap.GetBlock();
    ASSERT_EQ(kBytes, block.size());
    heap.Wait();
    const auto [first, pages] = WholePages(block);
    EXPECT_EQ(std::vector<bool>(pages, true), ResidentPages(first, pages));
    heap.Release();
    EXPECT_TRUE(heap.GetBlock().empty());
    heap.Release();
    Platform::HeapWarmer none(0);
    EXPECT_TRUE(none.GetBlock().empty());
    none.Release();
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// With the process's own allocator (a sanitizer's has its own ways with freed blocks), the freed block
// stays in the process and what the thread allocates next takes pages that are in: no first-write fault.
TEST(HeapWarmerConcurrency, TheThreadsNextAllocationsTakeTheWarmedPages)
{
    constexpr size_t kBytes = size_t(8) << 20;
    Platform::HeapWarmer heap(kBytes);
    const std::span<unsigned char> block = heap.GetBlock();
    ASSERT_EQ(kBytes, block.size());
    const auto [first, pages] = WholePages(block);
    heap.Release();
    EXPECT_EQ(std::vector<bool>(pages, true), ResidentPages(first, pages))
        << "pages of the freed block went back to the system";
    const long before = ThreadFaults();
    std::vector<void*> taken;
    // 4.25 MiB in blocks large and small, the large ones above the allocator's usual mapping threshold.
    for (size_t size : {size_t(3) << 20, size_t(1) << 20, size_t(256) << 10})
    {
        void* memory = std::malloc(size);
        ASSERT_NE(nullptr, memory);
        std::fill_n(static_cast<unsigned char*>(memory), size, 1);
        taken.push_back(memory);
    }
    for (int i = 0; i < 6000; ++i)
        taken.push_back(std::malloc(256));
    for (void* memory : taken)
        std::free(memory);
    EXPECT_LT(ThreadFaults() - before, 32) << "the allocations met first-write faults";
}

// Pages of the range that are in memory; a page no longer mapped (the heap's top handed back) is not.
size_t PagesIn(void* first, size_t pages)
{
    size_t in = 0;
    for (size_t i = 0; i < pages; ++i)
    {
        unsigned char state = 0;
        if (mincore(static_cast<unsigned char*>(first) + i * kPage, kPage, &state) == 0 && (state & 1) != 0)
            ++in;
    }
    return in;
}

// The freed block that the allocator keeps goes back to the system when asked: its pages are no longer
// in memory, but for the few that the test's own small allocations may take meanwhile.
TEST(HeapWarmerConcurrency, TheKeptFreeBlockGoesBackWhenAsked)
{
    constexpr size_t kBytes = size_t(8) << 20;
    Platform::HeapWarmer heap(kBytes);
    const auto [first, pages] = WholePages(heap.GetBlock());
    ASSERT_GT(pages, 0u);
    heap.Release();
    ASSERT_EQ(pages, PagesIn(first, pages)) << "the freed block went back before it was asked for";
    EXPECT_TRUE(Platform::HeapWarmer::GiveBackFreeMemory());
    EXPECT_LT(PagesIn(first, pages), pages / 64) << "the freed block stayed in memory";
}
#endif

} // namespace
