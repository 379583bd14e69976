#include "Platform/Kernel/SpinningCondition.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace
{

using Platform::SpinningCondition;
using namespace std::chrono_literals;

// Voluntary context switches of the calling thread so far: each sleep in the kernel counts one.
long VoluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

using WaitFor = std::function<bool(SpinningCondition&, std::unique_lock<std::mutex>&, const bool&)>;

struct WaitCase
{
    const char* name;
    WaitFor wait;
};

const WaitCase kWaits[] = {
    {"wait",
     [](SpinningCondition& condition, std::unique_lock<std::mutex>& lock, const bool& ready)
     {
         condition.wait(lock, [&] { return ready; });
         return true;
     }},
    {"wait_for",
     [](SpinningCondition& condition, std::unique_lock<std::mutex>& lock, const bool& ready)
     {
         return condition.wait_for(lock, std::chrono::milliseconds(OrbTest::kStepWaitMilliseconds),
                                   [&] { return ready; });
     }},
    {"wait_until",
     [](SpinningCondition& condition, std::unique_lock<std::mutex>& lock, const bool& ready)
     {
         const auto deadline =
             std::chrono::system_clock::now() + std::chrono::milliseconds(OrbTest::kStepWaitMilliseconds);
         return condition.wait_until(lock, deadline, [&] { return ready; });
     }},
};

struct Release
{
    bool released = false;
    bool heldOnReturn = false;
    long sleeps = -1;
};

// One waiter of the row's kind on a condition with the given poll, released by a notification.
Release ReleaseOneWaiter(const WaitCase& row, std::chrono::microseconds spin)
{
    SpinningCondition condition(spin);
    std::mutex mutex;
    bool ready = false;
    std::atomic<bool> waiting{false};
    Release result;
    std::thread waiter(
        [&]
        {
            std::unique_lock lock(mutex);
            waiting = true;
            const long before = VoluntarySwitches();
            result.released = row.wait(condition, lock, ready);
            result.sleeps = VoluntarySwitches() - before;
            result.heldOnReturn = lock.owns_lock() && !mutex.try_lock();
        });
    EXPECT_TRUE(OrbTest::WaitedUntil([&] { return waiting.load(); }, "the waiter's start"));
    {
        std::lock_guard lock(mutex);
        ready = true;
    }
    condition.notify_one();
    waiter.join();
    return result;
}

// A waiter released by a notification, on either side of its poll: with no poll at all it sleeps at
// once and is woken; with a poll longer than the test it is released while it polls, holding the lock
// when it returns, and does not sleep. A thread may still be put to sleep now and then by the system
// itself (a page fault that waits for the memory map, say), so the polling waits are counted over many
// releases: without the poll each of them sleeps once.
TEST(SpinningConditionConcurrency, ANotificationReleasesTheWaiterWhetherItPollsOrSleeps)
{
    constexpr int kPollingReleases = 20;
    for (const WaitCase& row : kWaits)
    {
        SCOPED_TRACE(row.name);
        const Release sleeping = ReleaseOneWaiter(row, 0us);
        EXPECT_TRUE(sleeping.released);
        EXPECT_TRUE(sleeping.heldOnReturn);
        long sleeps = 0;
        for (int i = 0; i < kPollingReleases; ++i)
        {
            const Release polling = ReleaseOneWaiter(row, std::chrono::seconds(60));
            EXPECT_TRUE(polling.released);
            EXPECT_TRUE(polling.heldOnReturn);
            sleeps += polling.sleeps;
        }
        EXPECT_LT(sleeps, kPollingReleases / 2) << "of " << kPollingReleases << " polling waits";
    }
}

// A notification without the condition becoming true ends the poll but not the wait.
TEST(SpinningConditionConcurrency, ANotificationWithoutTheConditionKeepsTheWaiterWaiting)
{
    SpinningCondition condition(std::chrono::seconds(60));
    std::mutex mutex;
    bool ready = false;
    std::atomic<bool> waiting{false};
    std::atomic<bool> released{false};
    std::thread waiter(
        [&]
        {
            std::unique_lock lock(mutex);
            waiting = true;
            condition.wait(lock, [&] { return ready; });
            released = true;
        });
    ASSERT_TRUE(OrbTest::WaitedUntil([&] { return waiting.load(); }, "the waiter's start"));
    condition.notify_all();
    // The waiter takes the lock again to look at the condition; once we hold it after that, it has
    // gone back to waiting.
    for (int i = 0; i < 100; ++i)
    {
        std::lock_guard lock(mutex);
        EXPECT_FALSE(released.load());
    }
    {
        std::lock_guard lock(mutex);
        ready = true;
    }
    condition.notify_all();
    waiter.join();
    EXPECT_TRUE(released.load());
}

// The poll ends with the time-out: a wait shorter than the poll gives up at its own time.
TEST(SpinningConditionConcurrency, AWaitShorterThanThePollGivesUpAtItsTimeOut)
{
    SpinningCondition condition(std::chrono::seconds(60));
    std::mutex mutex;
    std::unique_lock lock(mutex);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(condition.wait_for(lock, 5ms, [] { return false; }));
    EXPECT_TRUE(lock.owns_lock());
    // Far less than the minute the poll would last.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(condition.wait_until(lock, std::chrono::steady_clock::now() - 1ms, [] { return false; }));
    EXPECT_TRUE(condition.wait_for(lock, 0ms, [] { return true; }));
}

} // namespace
