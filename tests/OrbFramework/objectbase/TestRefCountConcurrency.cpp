#include "OrbFramework/objectbase/RCPtr.h"

#include "Support/TrackedObjects.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Threads that share an object each hold their own pointers; the interlocked counts must end exact.
TEST(RefCountConcurrency, ManyThreadsCopyAndReleaseOneObject)
{
    int destroyed = 0;
    {
        Orb::RCPtr<OrbTest::Tracked> shared(new OrbTest::Tracked(&destroyed));
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back(
                [shared]
                {
                    for (int i = 0; i < 20000; ++i)
                    {
                        Orb::RCPtr<OrbTest::Tracked> copy(shared);
                        Orb::ConstRCPtr<Orb::LRefCountedObject> base(copy);
                    }
                });
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(shared->GetReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

// The last release may happen on any thread, and exactly one of them destroys.
TEST(RefCountConcurrency, LastReleaseOnAnyThreadDestroysOnce)
{
    for (int round = 0; round < 50; ++round)
    {
        int destroyed = 0;
        std::vector<std::thread> threads;
        {
            Orb::RCPtr<OrbTest::Tracked> shared(new OrbTest::Tracked(&destroyed));
            for (int t = 0; t < 4; ++t)
                threads.emplace_back([copy = shared]() mutable { copy.Reset(); });
        }
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(destroyed, 1);
    }
}
