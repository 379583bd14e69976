/*
 * Runs the queue under its mutex with real threads: several producers feeding one consumer, one
 * producer feeding two consumers, and a failed Dequeue checked from another thread. Producers
 * signal an event after each Enqueue; the lone consumer waits, reads GetCount once and dequeues
 * that many, so each Dequeue finds an item while producers keep adding. Item values encode their
 * producer, which lets the consumer check that nothing is lost and each producer's items arrive in
 * increasing order. With two consumers, a per-value counter shows each item was taken exactly
 * once.
 */
#include "OrbFramework/Utilities/Storage/RCPtrQueue.h"
#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/Utilities/Threads/Support/ThreadTestObjects.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using OrbTest::TrackedObject;

// Several producers and the one consumer the queue serves, consuming as the system's consumers do:
// read the count once, then take that many.
TEST(RCPtrQueueConcurrency, ProducersAndOneConsumerLoseNothingAndKeepEachProducersOrder)
{
    constexpr int producers = 4;
    constexpr int perProducer = 5000;
    Orb::Mutex lock;
    Orb::RCPtrQueue<TrackedObject, 256> queue(&lock, 256);
    std::atomic<int> destroyed{0};
    Orb::Event itemsWaiting(true);
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back(
            [&, p]
            {
                for (int i = 0; i < perProducer; ++i)
                {
                    // value / perProducer recovers the producer: producer 2's item 7 is 2 * 5000 +
                    // 7 = 10007, and 10007 / 5000 = 2.
                    queue.Enqueue(TrackedObject::Create(p * perProducer + i, &destroyed));
                    itemsWaiting.Set();
                }
            });
    std::vector<int> lastSeen(producers, -1);
    int received = 0;
    while (received < producers * perProducer)
    {
        EXPECT_TRUE(OrbTest::WaitedFor(itemsWaiting, "items waiting"));
        // Only this thread dequeues, so at least the counted items are present; items added
        // meanwhile are left for the next round, and several Sets may come through one wake-up.
        for (int count = queue.GetCount(); count > 0; --count)
        {
            const int value = queue.Dequeue()->GetValue();
            const int producer = value / perProducer;
            // Strictly greater than the previous value from the same producer, so that producer's
            // order survived the interleaving with the others.
            ASSERT_GT(value, lastSeen[static_cast<size_t>(producer)]);
            lastSeen[static_cast<size_t>(producer)] = value;
            ++received;
        }
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(0, queue.GetCount());
    // Every item was created with the shared counter, and the consumer dropped each one right
    // after reading it, so all are destroyed.
    EXPECT_EQ(producers * perProducer, destroyed.load());
}

TEST(RCPtrQueueConcurrency, TwoConsumersNeverTakeTheSameItem)
{
    constexpr int items = 20000;
    Orb::Mutex lock;
    Orb::RCPtrQueue<TrackedObject, 256> queue(&lock, 256);
    // One counter per item value; each must end at exactly 1.
    std::vector<std::atomic<int>> taken(items);
    std::atomic<int> produced{0};
    std::atomic<int> consumed{0};
    std::thread producer(
        [&]
        {
            for (int i = 0; i < items; ++i)
            {
                queue.Enqueue(TrackedObject::Create(i));
                ++produced;
            }
        });
    auto consume = [&]
    {
        // Each consumer stops after the step time instead of spinning without end if items go
        // missing.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(OrbTest::kStepWaitMilliseconds);
        // consumed is shared, so both consumers stop once together they have taken every item.
        while (consumed.load() < items)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ADD_FAILURE() << "no end of the items within the step time";
                return;
            }
            try
            {
                // Dequeue throws runtime_error when the queue is momentarily empty; the catch
                // treats that as a retry, not as a failure.
                ++taken[static_cast<size_t>(queue.Dequeue()->GetValue())];
                ++consumed;
            }
            catch (const std::runtime_error&)
            {
                std::this_thread::yield(); // empty for now
            }
        }
    };
    std::thread first(consume);
    std::thread second(consume);
    producer.join();
    first.join();
    second.join();
    for (int i = 0; i < items; ++i)
        ASSERT_EQ(1, taken[static_cast<size_t>(i)].load()) << "item " << i;
}

// The lock is re-entrant, so only another thread can tell whether a failed Dequeue left it held.
TEST(RCPtrQueueConcurrency, DequeueOnAnEmptyQueueLeavesTheLockFreeForOtherThreads)
{
    Orb::Mutex lock;
    Orb::RCPtrQueue<TrackedObject, 256> queue(&lock, 4);
    // The throw must release the mutex on its way out.
    EXPECT_THROW(queue.Dequeue(), std::runtime_error);
    bool enteredElsewhere = false;
    std::thread other(
        [&]
        {
            // The result is written on the other thread and read only after join, which orders the
            // write before the check.
            enteredElsewhere = lock.TryEnter();
            if (enteredElsewhere)
                lock.Leave();
        });
    other.join();
    EXPECT_TRUE(enteredElsewhere) << "the throw left the lock held";
    queue.Enqueue(TrackedObject::Create(3));
    EXPECT_EQ(3, queue.Dequeue()->GetValue());
}

} // namespace
