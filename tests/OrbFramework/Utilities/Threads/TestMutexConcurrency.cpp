/*
 * Checks Orb::Mutex and its scoped MutexLock: locks nest on one thread, the mutex is free again
 * once every lock has left scope, including through an exception, and it serialises pushes into a
 * shared vector from several threads. TryFromAnotherThread probes the state from a fresh thread
 * that is joined before it returns, so the probe never keeps the mutex.
 */
#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

bool TryFromAnotherThread(Orb::Mutex& mutex)
{
    bool entered = false;
    std::thread(
        [&]
        {
            // TryEnter reports a held mutex as false instead of blocking the test.
            entered = mutex.TryEnter();
            if (entered)
                mutex.Leave();
        })
        .join();
    return entered;
}

TEST(OrbMutexConcurrency, ScopedLocksNestOnOneThreadAndReleaseOnEveryExit)
{
    Orb::Mutex mutex;
    {
        Orb::MutexLock outer(mutex);
        {
            // The pointer form of MutexLock nests on the same thread as the reference form.
            Orb::MutexLock inner(&mutex);
            EXPECT_FALSE(TryFromAnotherThread(mutex));
        }
        EXPECT_FALSE(TryFromAnotherThread(mutex)) << "the outer lock still holds it";
    }
    EXPECT_TRUE(TryFromAnotherThread(mutex));

    EXPECT_THROW(
        {
            Orb::MutexLock lock(mutex);
            throw std::runtime_error("passing through");
        },
        std::runtime_error);
    EXPECT_TRUE(TryFromAnotherThread(mutex)) << "an exception leaves the lock";
}

TEST(OrbMutexConcurrency, GuardsSharedDataAcrossThreads)
{
    Orb::Mutex mutex;
    std::vector<int> shared;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    Orb::MutexLock lock(mutex);
                    shared.push_back(t);
                }
            });
    for (auto& thread : threads)
        thread.join();
    // 4 threads × 2000 pushes make 8000 elements; unguarded concurrent push_back calls would be a
    // data race on the vector.
    EXPECT_EQ(8000u, shared.size());
}

} // namespace
