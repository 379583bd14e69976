/*
 * Exercises Platform::Thread across threads: a thread starts held, runs its routine only after
 * Resume, and reports its end through Join, HasEnded and GetExitCode. Routines are given either as
 * a function with an argument pointer or as a capturing lambda. Results come back through atomics
 * or Events, and the bounded waits make a stuck thread fail a test instead of hanging it.
 */
#include "Platform/Kernel/Event.h"
#include "Platform/Kernel/Thread.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <memory>

namespace
{

using Platform::Event;
using Platform::EventReset;
using Platform::Thread;

// The argument is the address of an atomic flag; 7 is a distinct exit code that GetExitCode must
// hand back.
uint32_t SetFlag(void* argument)
{
    static_cast<std::atomic<bool>*>(argument)->store(true);
    return 7;
}

TEST(ThreadConcurrency, RoutineRunsOnlyAfterResume)
{
    std::atomic<bool> ran{false};
    Thread thread(&SetFlag, &ran);
    ASSERT_TRUE(thread.IsValid());
    EXPECT_FALSE(thread.Join(0));
    EXPECT_FALSE(thread.HasEnded());
    EXPECT_FALSE(ran.load());
    // The first Resume reports 1 and a repeated one 0, so the returned count tells whether the
    // thread was still held.
    EXPECT_EQ(1u, thread.Resume());
    EXPECT_EQ(0u, thread.Resume());
    EXPECT_TRUE(thread.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
    EXPECT_TRUE(thread.HasEnded());
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(7u, thread.GetExitCode());
    EXPECT_TRUE(thread.Join(0));
}

TEST(ThreadConcurrency, ThreadNeverResumedNeverRunsItsRoutine)
{
    std::atomic<bool> ran{false};
    {
        Thread thread(&SetFlag, &ran);
        ASSERT_TRUE(thread.IsValid());
        // A held thread never ends, so even a short Join must time out.
        EXPECT_FALSE(thread.Join(5));
    }
    // The destructor let the held thread go without running the routine.
    EXPECT_FALSE(ran.load());
}

TEST(ThreadConcurrency, JoinTimesOutOnARunningThreadAndSucceedsOnceItEnds)
{
    Event release(EventReset::Manual);
    // The routine's return value becomes the exit code, which then shows the inner wait ended by
    // the Set and not by its own time-out.
    Thread thread([&release] { return release.Wait(OrbTest::kStepWaitMilliseconds); });
    thread.Resume();
    EXPECT_FALSE(thread.Join(0));
    EXPECT_FALSE(thread.Join(5));
    EXPECT_FALSE(thread.HasEnded());
    release.Set();
    EXPECT_TRUE(thread.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
    EXPECT_EQ(Platform::WaitSignalled, thread.GetExitCode());
}

TEST(ThreadConcurrency, DestroyingTheObjectLeavesTheThreadRunning)
{
    // Shared pointers copied into the routine keep both Events alive after the Thread object is
    // destroyed mid-wait.
    auto release = std::make_shared<Event>(EventReset::Manual);
    auto finished = std::make_shared<Event>(EventReset::Manual);
    {
        Thread thread(
            [release, finished]
            {
                EXPECT_TRUE(OrbTest::WaitedFor(*release, "release"));
                finished->Set();
                return 0u;
            });
        thread.Resume();
    }
    // Destroying the object neither waited for nor stopped the routine: it is still blocked on
    // release.
    EXPECT_FALSE(finished->IsSignalled());
    release->Set();
    EXPECT_TRUE(OrbTest::WaitedFor(*finished, "finished"));
}

TEST(ThreadConcurrency, CapturedStateIsReleasedBeforeTheThreadCountsAsEnded)
{
    auto shared = std::make_shared<int>(1);
    Thread thread([held = shared] { return static_cast<uint32_t>(*held); });
    thread.Resume();
    ASSERT_TRUE(thread.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
    // A use count of 1 means the copy captured by the routine was already destroyed when Join
    // reported the end.
    EXPECT_EQ(1, shared.use_count());
}

TEST(ThreadConcurrency, KnowsWhetherItIsTheCurrentThread)
{
    // The routine needs its own Thread object, known only after construction; it is stored before
    // Resume and the routine cannot run earlier, so the load never yields null.
    std::atomic<Thread*> self{nullptr};
    std::atomic<bool> answer{false};
    Thread thread(
        [&]
        {
            answer = self.load()->IsCurrentThread();
            return 0u;
        });
    self = &thread;
    thread.Resume();
    ASSERT_TRUE(thread.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
    EXPECT_TRUE(answer.load());
    EXPECT_FALSE(thread.IsCurrentThread());
}

TEST(ThreadConcurrency, PriorityIsAppliedToTheThreadItself)
{
    const int creatorNice = getpriority(PRIO_PROCESS, 0);
    std::atomic<int> niceSeen{0};
    Thread thread(
        [&niceSeen]
        {
            // getpriority may return -1 as a real nice value, so errno is cleared to tell that
            // apart from a failure.
            errno = 0;
            niceSeen = getpriority(PRIO_PROCESS, 0);
            return 0u;
        });
    // Lowering a priority needs no privileges.
    EXPECT_TRUE(thread.SetPriority(Platform::ThreadPriorityLowest));
    EXPECT_TRUE(thread.SetPriorityBoost(false));
    EXPECT_FALSE(thread.SetPriority(3));
    thread.Resume();
    ASSERT_TRUE(thread.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
    // The lowest priority, set while the thread was still held, shows inside it as nice 10.
    EXPECT_EQ(10, niceSeen.load());
    EXPECT_EQ(creatorNice, getpriority(PRIO_PROCESS, 0)) << "the creating thread keeps its own priority";
    EXPECT_FALSE(thread.SetPriority(Platform::ThreadPriorityNormal)) << "an ended thread has no priority";
}

TEST(ThreadConcurrency, ThreadWithoutRoutineIsInvalidAndEveryOperationFails)
{
    Thread thread(nullptr, nullptr);
    EXPECT_FALSE(thread.IsValid());
    EXPECT_EQ(Platform::WaitFailed, thread.Resume());
    EXPECT_FALSE(thread.Join(0));
    EXPECT_FALSE(thread.HasEnded());
    EXPECT_FALSE(thread.SetPriority(Platform::ThreadPriorityNormal));
    EXPECT_FALSE(thread.SetPriorityBoost(false));
    EXPECT_FALSE(thread.IsCurrentThread());
}

TEST(ThreadConcurrency, ManyShortThreadsAllRunAndEnd)
{
    std::atomic<int> runs{0};
    // Each pass makes a Thread and drops it at the pass's end; runs counts the routines that
    // actually executed.
    for (int i = 0; i < 200; ++i)
    {
        Thread thread(
            [&runs]
            {
                ++runs;
                return 0u;
            });
        thread.Resume();
        if (i % 2 == 0)
        {
            ASSERT_TRUE(thread.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
        }
    }
    // Odd ones may still be running when their object goes: they end on their own.
    EXPECT_TRUE(OrbTest::WaitedUntil([&] { return runs.load() == 200; }, "run of every thread"));
}

} // namespace
