#include "Platform/Kernel/MemoryPrefault.h"

#include "Platform/Kernel/Support/ResidentPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{

using OrbTest::ResidentPages;

// Untouched pages of a fresh mapping come in (all of those the range meets, the partly covered first
// and last included, none beyond) when the system can do it; where it cannot, the call says so.
TEST(MemoryPrefault, BringsInEveryPageTheRangeMeetsAndNoOther)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    constexpr size_t kPages = 8;
    void* mapping = mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(MAP_FAILED, mapping);
    auto* bytes = static_cast<unsigned char*>(mapping);
    ASSERT_EQ(std::vector<bool>(kPages, false), ResidentPages(mapping, kPages));

    // From the middle of page 2 to the middle of page 5.
    if (!Platform::PrefaultForWriting(bytes + 2 * page + 100, 3 * page))
    {
        munmap(mapping, kPages * page);
        GTEST_SKIP() << "the system cannot bring pages in ahead of use";
    }
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true, true, false, false}),
              ResidentPages(mapping, kPages));
    // Brought in as zero pages and writable.
    EXPECT_EQ(0, bytes[3 * page]);
    bytes[3 * page] = 7;
    EXPECT_EQ(7, bytes[3 * page]);
    munmap(mapping, kPages * page);
}

TEST(MemoryPrefault, LeavesWhatTheMemoryHoldsAndRefusesAnEmptyRange)
{
    std::vector<uint32_t> data(10000);
    std::iota(data.begin(), data.end(), 1u);
    const std::vector<uint32_t> before = data;
    Platform::PrefaultForWriting(data.data() + 3, (data.size() - 3) * sizeof(uint32_t));
    EXPECT_EQ(before, data);
    EXPECT_FALSE(Platform::PrefaultForWriting(nullptr, 4096));
    EXPECT_FALSE(Platform::PrefaultForWriting(data.data(), 0));
}

} // namespace
