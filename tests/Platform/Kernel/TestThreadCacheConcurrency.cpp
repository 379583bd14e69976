#include "Platform/Kernel/ChildProcess.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Kernel/Thread.h"
#include "Platform/Kernel/ThreadCache.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using Platform::Event;
using Platform::EventReset;
using Platform::Thread;
using Platform::ThreadCache;

pid_t SystemId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

bool SystemThreadExists(pid_t id)
{
    return access(("/proc/self/task/" + std::to_string(id)).c_str(), F_OK) == 0;
}

// A task that runs the given work and tells when it is over.
class GatedTask : public ThreadCache::Task
{
public:
    explicit GatedTask(std::function<void()> work) : mWork(std::move(work)) {}

    void Run() override
    {
        mSystemId = SystemId();
        mWork();
    }
    void Finished() override { mFinished.Set(); }

    ::testing::AssertionResult WaitedForTheEnd() { return OrbTest::WaitedFor(mFinished, "end of the task"); }
    pid_t GetSystemId() const { return mSystemId; }

private:
    std::function<void()> mWork;
    std::atomic<pid_t> mSystemId{0};
    Event mFinished{EventReset::Manual};
};

std::shared_ptr<GatedTask> Started(
    ThreadCache& cache, std::function<void()> work = [] {})
{
    auto task = std::make_shared<GatedTask>(std::move(work));
    EXPECT_TRUE(cache.Start(task));
    return task;
}

// Holds every task it is handed until all of them have arrived and the gate opens.
class Gathering
{
public:
    explicit Gathering(int expected) : mExpected(expected) {}

    std::function<void()> Member()
    {
        return [this]
        {
            if (++mArrived == mExpected)
                mAllArrived.Set();
            EXPECT_TRUE(OrbTest::WaitedFor(mGate, "opening of the gate"));
        };
    }
    ::testing::AssertionResult WaitedForAll()
    {
        return OrbTest::WaitedFor(mAllArrived, "arrival of every task");
    }
    void Open() { mGate.Set(); }

private:
    const int mExpected;
    std::atomic<int> mArrived{0};
    Event mAllArrived{EventReset::Manual};
    Event mGate{EventReset::Manual};
};

// A thread-local object that counts its destructions.
std::atomic<int> gThreadLocalsDestroyed{0};
struct CountedThreadLocal
{
    int uses = 0;
    ~CountedThreadLocal() { ++gThreadLocalsDestroyed; }
};
thread_local CountedThreadLocal tCounted;

TEST(ThreadCacheConcurrency, ATaskStartedAfterAnotherIsOverRunsOnTheSameSystemThread)
{
    ThreadCache cache(2);
    auto first = Started(cache);
    ASSERT_TRUE(first->WaitedForTheEnd());
    // Parked before the first task counted as over.
    EXPECT_EQ(1u, cache.GetParkedCount());
    auto second = Started(cache);
    ASSERT_TRUE(second->WaitedForTheEnd());
    EXPECT_EQ(first->GetSystemId(), second->GetSystemId());
    EXPECT_EQ(1u, cache.GetCreatedCount());
}

// A wait for parked threads ends when enough of them have parked, and not before.
TEST(ThreadCacheConcurrency, AWaitForParkedThreadsEndsOnceTheyHaveParked)
{
    ThreadCache cache(2);
    Gathering gathering(2);
    auto one = Started(cache, gathering.Member());
    auto two = Started(cache, gathering.Member());
    ASSERT_TRUE(gathering.WaitedForAll());
    EXPECT_FALSE(cache.WaitForParked(1, 0)) << "both tasks still run";
    EXPECT_TRUE(cache.WaitForParked(0, 0));
    gathering.Open();
    EXPECT_TRUE(cache.WaitForParked(2, OrbTest::kStepWaitMilliseconds)) << "waiting for both to park";
    EXPECT_FALSE(cache.WaitForParked(3, 0)) << "the cache holds no third thread";
    ASSERT_TRUE(one->WaitedForTheEnd());
    ASSERT_TRUE(two->WaitedForTheEnd());
}

// A reservation tops the parked threads up to the count asked for (no more than the limit): the ones
// it makes count as parked when it returns, and as many starts right after it make no system thread.
struct ReserveCase
{
    const char* name;
    size_t limit;
    int parkedBefore; // threads parked by earlier tasks
    size_t asked;
    size_t made;
};

class ThreadCacheReserve : public testing::TestWithParam<ReserveCase>
{
};

TEST_P(ThreadCacheReserve, MakesTheMissingParkedThreadsAndTheNextStartsTakeThem)
{
    const ReserveCase& row = GetParam();
    ThreadCache cache(row.limit);
    if (row.parkedBefore > 0)
    {
        Gathering earlier(row.parkedBefore);
        std::vector<std::shared_ptr<GatedTask>> tasks;
        for (int i = 0; i < row.parkedBefore; ++i)
            tasks.push_back(Started(cache, earlier.Member()));
        ASSERT_TRUE(earlier.WaitedForAll());
        earlier.Open();
        for (const auto& task : tasks)
            ASSERT_TRUE(task->WaitedForTheEnd());
    }
    const uint64_t createdBefore = cache.GetCreatedCount();
    EXPECT_EQ(row.made, cache.Reserve(row.asked));
    EXPECT_EQ(createdBefore + row.made, cache.GetCreatedCount());
    const size_t parked = cache.GetParkedCount();
    EXPECT_EQ(std::max(size_t(row.parkedBefore), std::min(row.asked, row.limit)), parked);

    // Every parked thread, reserved or not, runs one of the next starts, each on a system thread of its own.
    Gathering next{int(parked)};
    std::vector<std::shared_ptr<GatedTask>> tasks;
    for (size_t i = 0; i < parked; ++i)
        tasks.push_back(Started(cache, next.Member()));
    ASSERT_TRUE(next.WaitedForAll());
    EXPECT_EQ(createdBefore + row.made, cache.GetCreatedCount()) << "no start made a system thread";
    next.Open();
    std::set<pid_t> systemIds;
    for (const auto& task : tasks)
    {
        ASSERT_TRUE(task->WaitedForTheEnd());
        systemIds.insert(task->GetSystemId());
    }
    EXPECT_EQ(parked, systemIds.size());
    // The cache's end joins the reserved threads as any parked one.
}

INSTANTIATE_TEST_SUITE_P(Counts, ThreadCacheReserve,
                         testing::Values(ReserveCase{"IntoAnEmptyCache", 4, 0, 3, 3},
                                         ReserveCase{"BesideParkedThreads", 4, 1, 3, 2},
                                         ReserveCase{"FewerThanParkedAlready", 4, 2, 1, 0},
                                         ReserveCase{"NoMoreThanTheLimit", 2, 0, 5, 2},
                                         ReserveCase{"NothingAsked", 2, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reserved thread that is never handed a task is ended by the close like any parked one, and a
// closed cache reserves nothing.
TEST(ThreadCacheConcurrency, CloseEndsReservedThreadsAndAClosedCacheReservesNone)
{
    ThreadCache cache(4);
    ASSERT_EQ(2u, cache.Reserve(2));
    cache.Close();
    EXPECT_EQ(0u, cache.GetParkedCount());
    EXPECT_EQ(0u, cache.Reserve(2));
    EXPECT_EQ(2u, cache.GetCreatedCount());
    auto afterClose = Started(cache);
    ASSERT_TRUE(afterClose->WaitedForTheEnd());
    EXPECT_EQ(3u, cache.GetCreatedCount());
}

// A start handed a reserved thread runs with the starter's signal mask, not with the all-blocked mask the
// thread waits with.
TEST(ThreadCacheConcurrency, ATaskOnAReservedThreadRunsWithTheStartersSignalMask)
{
    ThreadCache cache(2);
    ASSERT_EQ(1u, cache.Reserve(1));
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    std::atomic<int> usr2Blocked{-1};
    std::atomic<int> usr1Blocked{-1};
    auto task = Started(cache,
                        [&]
                        {
                            sigset_t now;
                            pthread_sigmask(SIG_BLOCK, nullptr, &now);
                            usr2Blocked = sigismember(&now, SIGUSR2);
                            usr1Blocked = sigismember(&now, SIGUSR1);
                        });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(task->WaitedForTheEnd());
    EXPECT_EQ(1u, cache.GetCreatedCount());
    EXPECT_EQ(1, usr2Blocked.load());
    EXPECT_EQ(sigismember(&before, SIGUSR1), usr1Blocked.load());
}

TEST(ThreadCacheConcurrency, StartsBeyondTheLimitAllRunAtOnceAndOnlyTheLimitStaysParked)
{
    constexpr int kTasks = 6;
    ThreadCache cache(2);
    Gathering gathering(kTasks);
    std::vector<std::shared_ptr<GatedTask>> tasks;
    for (int i = 0; i < kTasks; ++i)
        tasks.push_back(Started(cache, gathering.Member()));
    ASSERT_TRUE(gathering.WaitedForAll());
    gathering.Open();
    std::set<pid_t> systemIds;
    for (const auto& task : tasks)
    {
        ASSERT_TRUE(task->WaitedForTheEnd());
        systemIds.insert(task->GetSystemId());
    }
    EXPECT_EQ(size_t{kTasks}, systemIds.size());
    EXPECT_EQ(uint64_t{kTasks}, cache.GetCreatedCount());
    EXPECT_EQ(2u, cache.GetParkedCount());
    // The others end.
    EXPECT_TRUE(OrbTest::WaitedUntil(
        [&]
        {
            int left = 0;
            for (pid_t id : systemIds)
                left += SystemThreadExists(id) ? 1 : 0;
            return left == 2;
        },
        "end of the system threads beyond the limit"));
}

TEST(ThreadCacheConcurrency, CloseEndsTheParkedThreadsAndLeavesRunningTasksToEndOnTheirOwn)
{
    ThreadCache cache(4);
    Gathering pair(2);
    auto parkedOne = Started(cache, pair.Member());
    auto parkedTwo = Started(cache, pair.Member());
    ASSERT_TRUE(pair.WaitedForAll());
    pair.Open();
    ASSERT_TRUE(parkedOne->WaitedForTheEnd());
    ASSERT_TRUE(parkedTwo->WaitedForTheEnd());
    Gathering running(1);
    auto late = Started(cache, running.Member());
    ASSERT_TRUE(running.WaitedForAll());
    ASSERT_EQ(1u, cache.GetParkedCount()) << "the running task took one of the two";

    cache.Close();
    EXPECT_EQ(0u, cache.GetParkedCount());
    running.Open();
    ASSERT_TRUE(late->WaitedForTheEnd());
    EXPECT_EQ(0u, cache.GetParkedCount()) << "a task that ends after the close parks no thread";
    // Starts still work, each on a system thread of its own.
    auto afterClose = Started(cache);
    ASSERT_TRUE(afterClose->WaitedForTheEnd());
    EXPECT_EQ(0u, cache.GetParkedCount());
    EXPECT_EQ(3u, cache.GetCreatedCount());
    EXPECT_TRUE(OrbTest::WaitedUntil(
        [&]
        {
            return !SystemThreadExists(parkedOne->GetSystemId()) &&
                   !SystemThreadExists(parkedTwo->GetSystemId()) &&
                   !SystemThreadExists(late->GetSystemId()) && !SystemThreadExists(afterClose->GetSystemId());
        },
        "end of every system thread of the closed cache"));
}

TEST(ThreadCacheConcurrency, ThreadLocalObjectsLiveAsLongAsTheSystemThreadAndNoLonger)
{
    gThreadLocalsDestroyed = 0;
    int usesSeen = 0;
    {
        ThreadCache cache(1);
        auto first = Started(cache, [] { ++tCounted.uses; });
        ASSERT_TRUE(first->WaitedForTheEnd());
        auto second = Started(cache, [&usesSeen] { usesSeen = ++tCounted.uses; });
        ASSERT_TRUE(second->WaitedForTheEnd());
        ASSERT_EQ(first->GetSystemId(), second->GetSystemId());
        EXPECT_EQ(0, gThreadLocalsDestroyed.load()) << "destroyed while its system thread was parked";
    }
    EXPECT_EQ(2, usesSeen) << "the second task on the system thread finds the first one's object";
    EXPECT_EQ(1, gThreadLocalsDestroyed.load()) << "the close ends the parked thread with its objects";
}

// What a task finds of its thread's state when it starts.
struct StartingState
{
    int nice = 0;
    bool userSignalBlocked = false;
    int error = 0;
};

StartingState ReadStartingState()
{
    StartingState state;
    state.error = errno;
    state.nice = getpriority(PRIO_PROCESS, 0);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    state.userSignalBlocked = sigismember(&mask, SIGUSR2) == 1;
    return state;
}

// Leaves the thread as untidy as a routine might: errno set, a lower priority, a signal blocked.
void LeaveTheThreadUntidy()
{
    setpriority(PRIO_PROCESS, 0, 12);
    sigset_t user;
    sigemptyset(&user);
    sigaddset(&user, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &user, nullptr);
    errno = EINTR;
}

// Each task starts as on a new thread of its creator, whatever the task before it left behind.
TEST(ThreadCacheConcurrency, EachTaskStartsWithTheCreatorsNiceValueAndSignalMaskAndNoError)
{
    struct Case
    {
        const char* name;
        bool creatorBlocksTheSignal;
    };
    const Case cases[] = {{"creator blocks nothing", false}, {"creator blocks the user signal", true}};
    ThreadCache cache(1);
    const int creatorNice = getpriority(PRIO_PROCESS, 0);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto untidy = Started(cache, &LeaveTheThreadUntidy);
        ASSERT_TRUE(untidy->WaitedForTheEnd());
        sigset_t user;
        sigemptyset(&user);
        sigaddset(&user, SIGUSR2);
        sigset_t former;
        pthread_sigmask(test.creatorBlocksTheSignal ? SIG_BLOCK : SIG_UNBLOCK, &user, &former);
        StartingState seen;
        auto reader = Started(cache, [&seen] { seen = ReadStartingState(); });
        pthread_sigmask(SIG_SETMASK, &former, nullptr);
        ASSERT_TRUE(reader->WaitedForTheEnd());
        EXPECT_EQ(creatorNice, seen.nice);
        EXPECT_EQ(test.creatorBlocksTheSignal, seen.userSignalBlocked);
        EXPECT_EQ(0, seen.error);
    }
}

// The same through Platform::Thread, on the process's cache.
class ReusedThread : public ::testing::Test
{
protected:
    // Runs a thread to its end and answers the system thread it ran on.
    static pid_t RunToTheEnd(Thread& thread, std::atomic<pid_t>& ranOn)
    {
        thread.Resume();
        EXPECT_TRUE(thread.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
        return ranOn.load();
    }

    static std::function<uint32_t()> Recording(std::atomic<pid_t>& ranOn)
    {
        return [&ranOn]
        {
            ranOn = SystemId();
            return 0u;
        };
    }
};

TEST_F(ReusedThread, AThreadStartedAfterAnotherEndedMakesNoNewSystemThread)
{
    std::atomic<pid_t> firstRanOn{0};
    Thread first(Recording(firstRanOn));
    RunToTheEnd(first, firstRanOn);
    const uint64_t made = ThreadCache::Process().GetCreatedCount();
    std::atomic<pid_t> secondRanOn{0};
    Thread second(Recording(secondRanOn));
    RunToTheEnd(second, secondRanOn);
    EXPECT_EQ(firstRanOn.load(), secondRanOn.load());
    EXPECT_EQ(made, ThreadCache::Process().GetCreatedCount());
}

TEST_F(ReusedThread, AThreadNeverResumedGivesItsSystemThreadBack)
{
    std::atomic<pid_t> ranOn{0};
    {
        Thread dropped(Recording(ranOn));
    }
    const uint64_t made = ThreadCache::Process().GetCreatedCount();
    EXPECT_TRUE(OrbTest::WaitedUntil([] { return ThreadCache::Process().GetParkedCount() > 0; },
                                     "parking of the dropped thread's system thread"));
    Thread next(Recording(ranOn));
    RunToTheEnd(next, ranOn);
    EXPECT_EQ(made, ThreadCache::Process().GetCreatedCount());
}

// An ended thread's object speaks for its routine only, never for the routine that runs on the same
// system thread later.
TEST_F(ReusedThread, AnEndedThreadIsNotTheLaterRoutineOnItsSystemThread)
{
    std::atomic<pid_t> firstRanOn{0};
    Thread first(Recording(firstRanOn));
    RunToTheEnd(first, firstRanOn);
    std::atomic<pid_t> secondRanOn{0};
    std::atomic<bool> firstIsCurrent{true};
    std::atomic<bool> firstPriorityTaken{true};
    std::atomic<int> niceAfter{0};
    Thread second(
        [&]
        {
            secondRanOn = SystemId();
            firstIsCurrent = first.IsCurrentThread();
            firstPriorityTaken = first.SetPriority(Platform::ThreadPriorityLowest);
            niceAfter = getpriority(PRIO_PROCESS, 0);
            return 0u;
        });
    RunToTheEnd(second, secondRanOn);
    ASSERT_EQ(firstRanOn.load(), secondRanOn.load());
    EXPECT_FALSE(firstIsCurrent.load());
    EXPECT_FALSE(firstPriorityTaken.load());
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), niceAfter.load());
    EXPECT_TRUE(first.HasEnded());
    EXPECT_TRUE(first.Join(0));
}

// A copy of the process made by fork has none of the parked threads: closing its cache (as its exit
// does) neither waits for them nor stumbles over them. The copy reports through a pipe and ends
// without the exit's other work (the leak checker would look for the original's threads in it); a
// copy that hangs ends by the alarm.
TEST(ThreadCacheConcurrency, AForkedCopyClosesItsCacheWithoutTheOriginalsParkedThreads)
{
    std::atomic<pid_t> ranOn{0};
    Thread parked(
        [&ranOn]
        {
            ranOn = SystemId();
            return 0u;
        });
    parked.Resume();
    ASSERT_TRUE(parked.Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
    ASSERT_GT(ThreadCache::Process().GetParkedCount(), 0u);
    int report[2];
    ASSERT_EQ(0, pipe(report));
    const pid_t copy = fork();
    if (copy == 0)
    {
        alarm(30);
        close(report[0]);
        const char parkedInCopy = static_cast<char>('0' + ThreadCache::Process().GetParkedCount());
        ThreadCache::Process().Close();
        (void)!write(report[1], &parkedInCopy, 1);
        _exit(0);
    }
    ASSERT_GT(copy, 0);
    close(report[1]);
    char parkedInCopy = 'x';
    const bool reported = read(report[0], &parkedInCopy, 1) == 1;
    close(report[0]);
    int status = 0;
    ASSERT_EQ(copy, waitpid(copy, &status, 0));
    ASSERT_TRUE(reported) << "the copy closed no cache";
    EXPECT_EQ('0', parkedInCopy);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// Run on its own by the test below: leaves parked threads of several nice values behind at exit.
TEST(ThreadCacheExit, DISABLED_LeavesParkedThreadsBehind)
{
    constexpr int kThreads = 3;
    Gathering gathering(kThreads);
    std::vector<std::unique_ptr<Thread>> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        auto member = gathering.Member();
        threads.push_back(std::make_unique<Thread>(
            [member, i]
            {
                member();
                // One parks with a nice value of its own.
                if (i == 0)
                    setpriority(PRIO_PROCESS, 0, 15);
                return 0u;
            }));
        threads.back()->Resume();
    }
    ASSERT_TRUE(gathering.WaitedForAll());
    gathering.Open();
    for (auto& thread : threads)
        ASSERT_TRUE(thread->Join(OrbTest::kStepWaitMilliseconds)) << "no end of the thread in time";
    EXPECT_GE(ThreadCache::Process().GetParkedCount(), size_t{kThreads});
}

// The process's exit ends the parked threads (their thread-local objects with them) and returns its
// status; the sanitizers' checks at exit find nothing.
TEST(ThreadCacheConcurrency, AProcessWithParkedThreadsExitsCleanly)
{
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    ASSERT_FALSE(error) << error.message();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const Platform::ChildProcessResult result =
        Platform::RunChildProcess(self,
                                  {"--gtest_also_run_disabled_tests",
                                   "--gtest_filter=ThreadCacheExit.DISABLED_LeavesParkedThreadsBehind"},
                                  [deadline] { return std::chrono::steady_clock::now() < deadline; });
    ASSERT_TRUE(result.started);
    ASSERT_FALSE(result.stopped) << "the process did not end within 60 s";
    EXPECT_EQ(0, result.exitCode) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("[  PASSED  ] 1 test")) << result.output;
}

} // namespace
