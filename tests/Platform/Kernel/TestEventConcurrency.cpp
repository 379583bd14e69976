/*
 * Checks Platform::Event across threads: Set on one thread must release waits on another, and each
 * auto-reset signal must be taken by exactly one wait. Waits are bounded by OrbTest::WaitedFor,
 * OrbTest::WaitedUntil or OrbTest::kStepWaitMilliseconds, so a lost signal fails a test instead of
 * hanging it. Extra auto-reset events act as acknowledgements. They keep at most one signal
 * outstanding at a time, which is what lets the exact counts in the tests hold.
 */
#include "Platform/Kernel/Event.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using Platform::Event;
using Platform::EventReset;

TEST(EventConcurrency, SetFromAnotherThreadReleasesAnUnlimitedWait)
{
    Event event(EventReset::Automatic);
    // The setter may run before or after the wait starts; the wait must answer signalled either
    // way.
    std::thread setter([&event] { event.Set(); });
    EXPECT_TRUE(OrbTest::WaitedFor(event, "event"));
    setter.join();
    // The auto-reset event was consumed by the wait it released.
    EXPECT_FALSE(event.IsSignalled());
}

TEST(EventConcurrency, AutoResetReleasesOneWaiterPerSignal)
{
    Event event(EventReset::Automatic);
    // Lets the main thread learn that some waiter returned without joining either thread.
    Event oneReturned(EventReset::Automatic);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back(
            [&]
            {
                EXPECT_TRUE(OrbTest::WaitedFor(event, "event"));
                ++released;
                oneReturned.Set();
            });
    // A single Set with two waiters blocked or about to block.
    event.Set();
    ASSERT_TRUE(OrbTest::WaitedFor(oneReturned, "one returned"));
    // The one signal went to one waiter: nothing is left for us, and one waiter still waits.
    EXPECT_EQ(Platform::WaitTimedOut, event.Wait(0));
    EXPECT_EQ(1, released.load());
    // The second signal releases the remaining waiter, so both joins can return.
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(2, released.load());
}

TEST(EventConcurrency, ManualResetReleasesEveryWaiter)
{
    Event light(EventReset::Manual);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&light] { EXPECT_TRUE(OrbTest::WaitedFor(light, "light")); });
    light.Set();
    for (auto& waiter : waiters)
        waiter.join();
    // A manual event releases all four waiters and stays set afterwards.
    EXPECT_TRUE(light.IsSignalled());
}

TEST(EventConcurrency, WaitAnyIsReleasedBySetOnEachOfItsEvents)
{
    constexpr size_t count = 4;
    std::vector<std::unique_ptr<Event>> owned;
    std::vector<Event*> events;
    for (size_t i = 0; i < count; ++i)
    {
        owned.push_back(std::make_unique<Event>(EventReset::Automatic));
        events.push_back(owned.back().get());
    }
    for (size_t target = 0; target < count; ++target)
    {
        // target is captured by value so the thread sets the event of this round even while the
        // loop moves on.
        std::thread setter([&, target] { events[target]->Set(); });
        // WaitAny must report exactly the index that the other thread set.
        EXPECT_EQ(Platform::WaitSignalled + target, Event::WaitAny(events, OrbTest::kStepWaitMilliseconds));
        setter.join();
        // The signal was consumed, so nothing is left to find.
        EXPECT_EQ(Platform::WaitTimedOut, Event::WaitAny(events, 0));
    }
}

// Producers on several threads signal their own event and wait for the consumer's acknowledgement;
// the consumer, waiting on all of them at once, must see every single signal exactly once.
TEST(EventConcurrency, WaitAnyLosesNoSignalUnderLoad)
{
    // 6 producers × 2000 rounds give 12000 signals that the consumer must see.
    constexpr size_t producerCount = 6;
    constexpr int roundsPerProducer = 2000;
    std::vector<std::unique_ptr<Event>> signals, acknowledgements;
    std::vector<Event*> waitSet;
    for (size_t i = 0; i < producerCount; ++i)
    {
        signals.push_back(std::make_unique<Event>(EventReset::Automatic));
        acknowledgements.push_back(std::make_unique<Event>(EventReset::Automatic));
        waitSet.push_back(signals.back().get());
    }
    std::vector<std::thread> producers;
    for (size_t i = 0; i < producerCount; ++i)
        producers.emplace_back(
            [&, i]
            {
                for (int round = 0; round < roundsPerProducer; ++round)
                {
                    signals[i]->Set();
                    // A producer sets again only after its acknowledgement, so its auto-reset
                    // event holds at most one pending signal. Without this, two Sets could merge
                    // into one and the counts would fall short.
                    ASSERT_TRUE(OrbTest::WaitedFor(*acknowledgements[i], "acknowledgements"));
                }
            });
    std::vector<int> seen(producerCount, 0);
    for (size_t total = 0; total < producerCount * roundsPerProducer; ++total)
    {
        // The result is used directly as an index into seen and acknowledgements, so anything
        // outside 0..producerCount-1 stops the test first.
        const uint32_t index = Event::WaitAny(waitSet, OrbTest::kStepWaitMilliseconds);
        ASSERT_LT(index, producerCount);
        ++seen[index];
        acknowledgements[index]->Set();
    }
    for (auto& producer : producers)
        producer.join();
    for (size_t i = 0; i < producerCount; ++i)
        EXPECT_EQ(roundsPerProducer, seen[i]) << "producer " << i;
    // Every signal was taken, so the set is empty of pending signals.
    EXPECT_EQ(Platform::WaitTimedOut, Event::WaitAny(waitSet, 0));
}

// Single waits and a wait on several compete for the same auto-reset event: each signal is taken once.
TEST(EventConcurrency, SingleAndMultipleWaitsShareSignalsWithoutDuplicates)
{
    constexpr int signalCount = 3000;
    Event shared(EventReset::Automatic);
    Event other(EventReset::Automatic);
    Event taken(EventReset::Automatic);
    std::atomic<int> takenCount{0};
    std::atomic<bool> stop{false};
    // shared sits at index 1, so the multiple waiter counts only wakes answering WaitSignalled +
    // 1.
    std::array<Event*, 2> waitSet{&other, &shared};
    std::atomic<int> exited{0};
    std::thread singleWaiter(
        [&]
        {
            // The loop ends on a timeout, or on the first wake after stop is raised; that wake is
            // not counted.
            while (shared.Wait(OrbTest::kStepWaitMilliseconds) == Platform::WaitSignalled && !stop)
            {
                ++takenCount;
                taken.Set();
            }
            ++exited;
        });
    std::thread multipleWaiter(
        [&]
        {
            while (Event::WaitAny(waitSet, OrbTest::kStepWaitMilliseconds) == Platform::WaitSignalled + 1 &&
                   !stop)
            {
                ++takenCount;
                taken.Set();
            }
            ++exited;
        });
    for (int i = 0; i < signalCount; ++i)
    {
        shared.Set();
        // The main thread waits for taken after each Set, so only one signal is ever outstanding.
        // takenCount then equals signalCount only if no signal was lost or taken twice.
        ASSERT_TRUE(OrbTest::WaitedFor(taken, "taken"));
    }
    EXPECT_EQ(signalCount, takenCount.load());
    // Both waiters may still be blocked in a wait; stop only takes effect once they wake.
    stop = true;
    // Either waiter may take either wake-up signal, so keep signalling until both have left.
    EXPECT_TRUE(OrbTest::WaitedUntil(
        [&]
        {
            other.Set();
            shared.Set();
            // The lambda signals again on each poll until both threads have exited. A wake of
            // other makes the multiple waiter answer index 0 and leave; a wake of shared lets
            // either waiter see stop.
            return exited.load() == 2;
        },
        "exit of both waiters"));
    multipleWaiter.join();
    singleWaiter.join();
}

} // namespace
