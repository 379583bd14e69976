#include "OrbFramework/Utilities/Storage/ReuseAllocator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{

struct Tagged
{
    uint64_t owner;
    uint64_t sequence;
};

// Threads take and give back blocks at random through a thread-safe pool; each writes its own tag into
// the blocks it holds and checks it is still there before giving the block back: a block handed to
// two threads at once would show up as a foreign tag.
TEST(ReuseAllocatorConcurrency, ThreadSafePoolNeverHandsOneBlockToTwoHolders)
{
    Orb::ReuseAllocator<Tagged, 4> pool(true);
    constexpr int threads = 4;
    constexpr int rounds = 3000;
    constexpr size_t held = 8;
    std::vector<std::thread> workers;
    std::atomic<int> corruptions{0};
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                std::array<Tagged*, held> mine{};
                for (int round = 0; round < rounds; ++round)
                {
                    const size_t slot = static_cast<size_t>(round * 7 + t) % held;
                    if (mine[slot] != nullptr)
                    {
                        if (mine[slot]->owner != static_cast<uint64_t>(t) ||
                            mine[slot]->sequence != static_cast<uint64_t>(slot))
                            ++corruptions;
                        pool.Free(mine[slot]);
                        mine[slot] = nullptr;
                    }
                    else
                    {
                        mine[slot] = static_cast<Tagged*>(pool.Allocate(sizeof(Tagged)));
                        mine[slot]->owner = static_cast<uint64_t>(t);
                        mine[slot]->sequence = slot;
                    }
                }
                for (Tagged* block : mine)
                    pool.Free(block);
            });
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(0, corruptions.load());
    EXPECT_LE(pool.GetBlockCount(), static_cast<uint32_t>(threads * held));
    EXPECT_EQ(pool.GetBlockCount(), pool.GetFreeCount());
    EXPECT_EQ(0u, pool.GetRefusedFreeCount());
}

} // namespace
