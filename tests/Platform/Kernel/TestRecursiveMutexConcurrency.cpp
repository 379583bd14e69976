/*
 * Checks that RecursiveMutex lets its owner enter again while other threads' TryLock fails until
 * every entry is left, and that nested guards keep a counter shared by four threads exact.
 */
#include "Platform/Kernel/Event.h"
#include "Platform/Kernel/RecursiveMutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

TEST(RecursiveMutexConcurrency, OwnerMayEnterAgainAndOthersWaitUntilEveryEntryIsLeft)
{
    Platform::RecursiveMutex mutex;
    mutex.Lock();
    // The same thread enters a second time, so two Unlock calls are needed before others can
    // enter.
    ASSERT_TRUE(mutex.TryLock());
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = mutex.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    mutex.Unlock();
    std::thread([&] { otherGotIt = mutex.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt) << "one entry is still held";
    mutex.Unlock();
    std::thread(
        [&]
        {
            otherGotIt = mutex.TryLock();
            // Unlocking only on success leaves the mutex free afterwards.
            if (otherGotIt)
                mutex.Unlock();
        })
        .join();
    EXPECT_TRUE(otherGotIt);
}

TEST(RecursiveMutexConcurrency, GuardsASharedCounter)
{
    Platform::RecursiveMutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 5000; ++i)
                {
                    std::lock_guard outer(mutex);
                    // The second guard re-enters the mutex its own thread already holds.
                    std::lock_guard inner(mutex);
                    ++counter;
                }
            });
    for (auto& thread : threads)
        thread.join();
    // Four threads at 5000 increments each give 20000; any lost update would show a smaller count.
    EXPECT_EQ(20000, counter);
}

} // namespace
