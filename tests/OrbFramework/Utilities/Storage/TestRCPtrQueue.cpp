/*
 * Checks the ring queue of reference-counted pointers on one thread. Each queue is built with an
 * optional mutex pointer, null in most of these tests, and a starting slot count; Enqueue,
 * Dequeue, DequeueBatch and PutBack move items through it. The tests expect the ring to keep one
 * slot free, so N slots hold N-1 items, and to grow by one slot when an Enqueue finds it full,
 * keeping first-in-first-out order wherever the read position lies. They also check that each
 * queued item holds one reference, released on Dequeue or when the queue is destroyed, and that
 * Dequeue on an empty queue throws and leaves the lock enterable.
 */
#include "OrbFramework/Utilities/Storage/RCPtrQueue.h"
#include "OrbFramework/Utilities/Threads/Support/ThreadTestObjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using OrbTest::TrackedObject;
using Queue = Orb::RCPtrQueue<TrackedObject, 256>;

// Takes the front item and returns its value; the returned pointer is a temporary, so the
// reference it carried is released at the end of this statement.
int DequeueValue(Queue& queue)
{
    return queue.Dequeue()->GetValue();
}

TEST(RCPtrQueue, FullRingGrowsByOneSlotAndKeepsTheOrder)
{
    Queue queue(nullptr, 256);
    // 255 items fill 256 slots because one slot stays free, so no growth yet: 256 slots, count
    // 255.
    for (int i = 0; i < 255; ++i)
        queue.Enqueue(TrackedObject::Create(i));
    EXPECT_EQ(256u, queue.GetSlotCount());
    EXPECT_EQ(255, queue.GetCount());
    // The 256th item finds no free slot besides the reserved one, so the ring grows to 257.
    queue.Enqueue(TrackedObject::Create(255));
    EXPECT_EQ(257u, queue.GetSlotCount());
    EXPECT_EQ(256, queue.GetCount());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(i, DequeueValue(queue));
    EXPECT_EQ(0, queue.GetCount());
}

// Growth with the queued items in one piece and wrapped around the end of the ring, for every
// position of the ring's start.
TEST(RCPtrQueue, GrowthKeepsTheOrderWhereverTheItemsLie)
{
    // Each offset from 0 to 3 starts the read position at a different slot of the 4-slot ring, so
    // the three items below lie in one piece for some offsets and wrap past the last slot for
    // others when growth happens.
    for (int offset = 0; offset < 4; ++offset)
    {
        SCOPED_TRACE("ring starting at slot " + std::to_string(offset));
        Queue queue(nullptr, 4);
        // Move the read position round the ring.
        for (int i = 0; i < offset; ++i)
        {
            // Each enqueue and dequeue pair moves the positions on by one slot and leaves the
            // queue empty.
            queue.Enqueue(TrackedObject::Create(-1));
            DequeueValue(queue);
        }
        for (int i = 0; i < 3; ++i)
            queue.Enqueue(TrackedObject::Create(i));
        EXPECT_EQ(4u, queue.GetSlotCount());
        // The 4th item would use the free slot, so the ring grows to 5; the 5th grows it again to
        // 6.
        queue.Enqueue(TrackedObject::Create(3));
        EXPECT_EQ(5u, queue.GetSlotCount());
        queue.Enqueue(TrackedObject::Create(4));
        EXPECT_EQ(6u, queue.GetSlotCount());
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(i, DequeueValue(queue));
    }
}

// A consumer takes a batch and puts its unreached part back: it comes out first, in order, wherever
// the ring's start lies and also when the ring must grow for it (rows: items queued, taken, put back
// from, posted in between).
TEST(RCPtrQueue, ABatchPutBackComesOutFirstInOrder)
{
    struct Case
    {
        // Items queued first, how many DequeueBatch takes, the batch index from which PutBack
        // returns items, and how many items are enqueued between those two calls.
        int queued, taken, putBackFrom, postedMeanwhile;
    };
    // In the row {5, 3, 0, 2}, items 0 to 2 are taken, 100 and 101 are posted after the still
    // queued 3 and 4, and putting back from index 0 must give 0, 1, 2, 3, 4, 100, 101.
    for (const Case c : {Case{5, 5, 2, 0}, Case{5, 3, 0, 2}, Case{4, 4, 1, 0}, Case{3, 3, 0, 1}})
    {
        SCOPED_TRACE(std::to_string(c.queued) + " " + std::to_string(c.taken) + " " +
                     std::to_string(c.putBackFrom) + " " + std::to_string(c.postedMeanwhile));
        Orb::RCPtrQueue<TrackedObject, 256> queue(nullptr, 4); // small, so putting back grows it
        for (int i = 0; i < c.queued; ++i)
            queue.Enqueue(TrackedObject::Create(i));
        std::vector<Orb::RCPtr<TrackedObject>> batch;
        // DequeueBatch fills the vector and returns how many it took; every row takes no more than
        // was queued, so both equal the request.
        EXPECT_EQ(queue.DequeueBatch(batch, uint32_t(c.taken)), uint32_t(c.taken));
        ASSERT_EQ(batch.size(), size_t(c.taken));
        for (int i = 0; i < c.postedMeanwhile; ++i)
            queue.Enqueue(TrackedObject::Create(100 + i));
        // Returns batch elements from putBackFrom to the end to the front of the queue; elements
        // before that index do not come back.
        queue.PutBack(batch, size_t(c.putBackFrom));
        std::vector<int> expected;
        // The batch took the earliest items, so the put-back part followed by what stayed queued
        // is simply putBackFrom up to queued - 1.
        for (int i = c.putBackFrom; i < c.queued; ++i)
            expected.push_back(i);
        for (int i = 0; i < c.postedMeanwhile; ++i)
            expected.push_back(100 + i);
        std::vector<int> out;
        while (queue.GetCount() > 0)
            out.push_back(DequeueValue(queue));
        EXPECT_EQ(out, expected);
    }
}

TEST(RCPtrQueue, QueueWithoutSlotsCountsZeroAndMakesTwoSlotsOnFirstUse)
{
    Queue empty(nullptr, 0);
    EXPECT_EQ(0, empty.GetCount());
    EXPECT_EQ(0u, empty.GetSlotCount());
    // The first Enqueue on a slotless queue is expected to return 0 and to create two slots: room
    // for one item beside the slot kept free.
    EXPECT_EQ(0, empty.Enqueue(TrackedObject::Create(7)));
    EXPECT_EQ(2u, empty.GetSlotCount());
    EXPECT_EQ(1, empty.GetCount());
    EXPECT_EQ(7, DequeueValue(empty));

    // One slot cannot hold the free slot and an item apart: such a queue starts with two.
    Queue single(nullptr, 1);
    EXPECT_EQ(2u, single.GetSlotCount());
    single.Enqueue(TrackedObject::Create(1));
    single.Enqueue(TrackedObject::Create(2));
    EXPECT_EQ(1, DequeueValue(single));
    EXPECT_EQ(2, DequeueValue(single));
}

TEST(RCPtrQueue, DequeueOnAnEmptyQueueThrowsTheRuntimeErrorAndChangesNothing)
{
    Orb::Mutex lock;
    // A real mutex this time, so the test can see whether the throwing path gives it back.
    Queue queue(&lock, 4);
    queue.Enqueue(TrackedObject::Create(1));
    // Emptying the queue after use makes the next Dequeue meet an empty ring that has already
    // moved, not a fresh one.
    DequeueValue(queue);
    try
    {
        queue.Dequeue();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        const std::string text = error.what();
        // The message must start with the error prefix and name the class, the method, the header
        // path and a line marker.
        EXPECT_EQ(0u, text.find("Runtime Error : ")) << text;
        EXPECT_NE(std::string::npos, text.find("RCPtrQueue")) << text;
        EXPECT_NE(std::string::npos, text.find("Dequeue")) << text;
        EXPECT_NE(std::string::npos, text.find("OrbFramework/Utilities/Storage/RCPtrQueue")) << text;
        EXPECT_NE(std::string::npos, text.find(" : Line ")) << text;
    }
    EXPECT_EQ(0, queue.GetCount());
    EXPECT_TRUE(lock.TryEnter()) << "the throw left the lock";
    lock.Leave();
    queue.Enqueue(TrackedObject::Create(2));
    EXPECT_EQ(2, DequeueValue(queue));
}

TEST(RCPtrQueue, HoldsOneReferencePerQueuedItemAndReleasesItOnDequeue)
{
    std::atomic<int> destroyed{0};
    Queue queue(nullptr, 256);
    auto item = TrackedObject::Create(1, &destroyed);
    queue.Enqueue(item);
    // One reference is held by item and one by the queue slot.
    EXPECT_EQ(2, item->GetReferenceCount());
    // Dropping the local pointer leaves the slot's reference as the only one.
    item = nullptr;
    {
        auto taken = queue.Dequeue();
        EXPECT_EQ(1, taken->GetReferenceCount()) << "the slot no longer holds it";
    }
    // taken left its scope holding the last reference, so the object was destroyed exactly once.
    EXPECT_EQ(1, destroyed.load());
}

TEST(RCPtrQueue, DestroyingTheQueueReleasesEveryQueuedItemOnce)
{
    std::atomic<int> destroyed{0};
    {
        // Three slots hold two items, so the ten enqueues grow the ring several times; destroyed
        // staying at 1 after one dequeue shows growth released no item.
        Queue queue(nullptr, 3);
        for (int i = 0; i < 10; ++i)
            queue.Enqueue(TrackedObject::Create(i, &destroyed));
        DequeueValue(queue);
        EXPECT_EQ(1, destroyed.load());
    }
    // The nine items still queued are released by the destructor: 1 + 9 = 10.
    EXPECT_EQ(10, destroyed.load());
}

TEST(RCPtrQueue, BehavesAsAFirstInFirstOutSequence)
{
    // Starting from 2 slots, the random mix grows the ring many times and wraps its positions; a
    // std::deque is the reference model.
    Queue queue(nullptr, 2);
    std::deque<int> expected;
    std::minstd_rand random(12345);
    int next = 0;
    for (int step = 0; step < 20000; ++step)
    {
        // random() % 3 != 0 chooses Enqueue about two times in three; an empty model always
        // enqueues, so Dequeue is never called on an empty queue.
        if (expected.empty() || random() % 3 != 0)
        {
            queue.Enqueue(TrackedObject::Create(next));
            expected.push_back(next++);
        }
        else
        {
            ASSERT_EQ(expected.front(), DequeueValue(queue)) << "step " << step;
            expected.pop_front();
        }
        ASSERT_EQ(static_cast<int>(expected.size()), queue.GetCount());
        // Count stays below slot count after every step: the free slot is always kept.
        ASSERT_LT(static_cast<uint32_t>(queue.GetCount()), queue.GetSlotCount());
    }
}

} // namespace
