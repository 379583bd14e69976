/*
 * Exercises LThreadPool with real threads: ordering of queued tasks by priority and by submission,
 * running tasks in parallel, dropping task references after a run or on shutdown, clamping of the
 * worker count, and shutdown from a worker thread or while producers keep queueing. RunLog records
 * the order in which numbered tasks run. Blocker occupies the single worker thread so that a whole
 * batch can be queued before any of it is taken. Every wait goes through OrbTest's bounded
 * helpers, so a lost task fails the test instead of hanging it.
 */
#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/LThreadPool.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/Utilities/Threads/Support/ThreadTestObjects.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{

using Orb::ConstRCPtr;
using Orb::LThreadPool;
using OrbTest::FunctionWorker;
using OrbTest::TrackedObject;

constexpr int32_t Normal = Orb::ThreadPriorityNormal;

// Records the order in which tasks run (each task's parameter carries its number) and signals when
// the expected number has run.
class RunLog
{
public:
    // The worker lambda captures this, so the RunLog must outlive every task queued with its
    // worker.
    explicit RunLog(int expected) : mExpected(expected)
    {
        mWorker = FunctionWorker::Create(
            [this](const ConstRCPtr<Orb::LRefCountedObject>& parameters)
            {
                Orb::MutexLock lock(mLock);
                mOrder.push_back(Orb::DynamicCast<TrackedObject>(parameters)->GetValue());
                // The size is compared under the lock right after push_back, so mAllRan is set by
                // the one run that brings the count to mExpected.
                if (static_cast<int>(mOrder.size()) == mExpected)
                    mAllRan.Set();
            });
    }

    // A failing ASSERT inside this void helper only returns from the helper; the calling test
    // carries on.
    void WaitForAll() { ASSERT_TRUE(OrbTest::WaitedFor(mAllRan, "all ran")); }
    std::vector<int> GetOrder()
    {
        Orb::MutexLock lock(mLock);
        return mOrder;
    }
    const Orb::RCPtr<FunctionWorker>& GetWorker() const { return mWorker; }

private:
    int mExpected;
    Orb::Mutex mLock;
    std::vector<int> mOrder;
    Orb::TrafficLight mAllRan;
    Orb::RCPtr<FunctionWorker> mWorker;
};

// Keeps the pool's only worker thread busy until Release.
class Blocker
{
public:
    // The lambda captures this, so the Blocker must live until its run has been released.
    Blocker()
    {
        mWorker = FunctionWorker::Create(
            [this](const auto&)
            {
                mStarted.Set();
                EXPECT_TRUE(OrbTest::WaitedFor(mRelease, "release"));
            });
    }
    // Waiting for mStarted ensures the worker thread has taken the blocking task before anything
    // else is queued, so later tasks all wait in the queue.
    void Occupy(LThreadPool& pool)
    {
        pool.QueueWork(mWorker, nullptr, Normal);
        EXPECT_TRUE(OrbTest::WaitedFor(mStarted, "started"));
    }
    void Release() { mRelease.Set(); }

private:
    Orb::TrafficLight mStarted;
    Orb::TrafficLight mRelease;
    Orb::RCPtr<FunctionWorker> mWorker;
};

TEST(LThreadPoolConcurrency, OneWorkerRunsEqualPriorityTasksInSubmissionOrder)
{
    auto pool = LThreadPool::Create(1, Orb::ThreadPriorityHighest);
    constexpr int count = 200;
    RunLog log(count);
    Blocker blocker;
    blocker.Occupy(*pool);
    for (int i = 0; i < count / 2; ++i)
        pool->QueueWork(log.GetWorker(), TrackedObject::Create(i), Normal);
    // All 100 first tasks are still pending because the only thread is held by the blocker.
    EXPECT_EQ(static_cast<uint32_t>(count / 2), pool->GetPendingCount());
    blocker.Release();
    // Submitted while the queue is being worked off.
    for (int i = count / 2; i < count; ++i)
        pool->QueueWork(log.GetWorker(), TrackedObject::Create(i), Normal);
    log.WaitForAll();
    const auto order = log.GetOrder();
    // The log must read 0 to 199 across both halves, so the tasks queued during the drain did not
    // overtake the earlier ones.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(i, order[static_cast<size_t>(i)]);
}

TEST(LThreadPoolConcurrency, HigherPriorityTasksRunFirstEachPriorityInSubmissionOrder)
{
    auto pool = LThreadPool::Create(1, Orb::ThreadPriorityNormal);
    struct Submission
    {
        int number;
        int32_t priority;
    };
    const Submission submissions[] = {{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, -1}, {5, 0}, {6, 1}, {7, 2}};
    RunLog log(8);
    Blocker blocker;
    blocker.Occupy(*pool);
    for (const auto& submission : submissions)
        pool->QueueWork(log.GetWorker(), TrackedObject::Create(submission.number), submission.priority);
    blocker.Release();
    log.WaitForAll();
    // Traced by priority: the priority 2 tasks 1, 3, 7 in submission order, then task 6 at
    // priority 1, then tasks 0, 2, 5 at priority 0, and last task 4 at -1.
    EXPECT_EQ((std::vector<int>{1, 3, 7, 6, 0, 2, 5, 4}), log.GetOrder());
}

TEST(LThreadPoolConcurrency, FreeWorkerThreadsRunTasksAtTheSameTime)
{
    constexpr int workers = 4;
    auto pool = LThreadPool::Create(workers, Orb::ThreadPriorityNormal);
    std::atomic<int> arrived{0};
    Orb::TrafficLight allArrived;
    Orb::TrafficLight allDone;
    std::atomic<int> done{0};
    auto worker = FunctionWorker::Create(
        [&](const auto&)
        {
            // Each task waits until all four have arrived, which happens only when four threads
            // run them at once; with fewer threads, WaitedFor fails after its bound.
            if (++arrived == workers)
                allArrived.Set();
            // Only returns when every task is running at once.
            EXPECT_TRUE(OrbTest::WaitedFor(allArrived, "all arrived"));
            if (++done == workers)
                allDone.Set();
        });
    for (int i = 0; i < workers; ++i)
        pool->QueueWork(worker, nullptr, Normal);
    EXPECT_TRUE(OrbTest::WaitedFor(allDone, "all done"));
    EXPECT_EQ(0u, pool->GetPendingCount());
}

TEST(LThreadPoolConcurrency, TaskReferencesAreDroppedAfterTheRun)
{
    auto pool = LThreadPool::Create(2, Orb::ThreadPriorityNormal);
    std::atomic<int> destroyed{0};
    RunLog log(20);
    Blocker blocker;
    blocker.Occupy(*pool);
    for (int i = 0; i < 20; ++i)
        pool->QueueWork(log.GetWorker(), TrackedObject::Create(i, &destroyed), Normal);
    blocker.Release();
    log.WaitForAll();
    // Shutdown comes before the counts so the threads are done with every task record; 20
    // destructions and a worker count of 1 show that no task kept a reference.
    pool->Shutdown();
    EXPECT_EQ(20, destroyed.load());
    EXPECT_EQ(1, log.GetWorker()->GetReferenceCount());
}

TEST(LThreadPoolConcurrency, ShutdownDropsQueuedTasksAndRefusesNewOnes)
{
    auto pool = LThreadPool::Create(1, Orb::ThreadPriorityNormal);
    std::atomic<int> destroyed{0};
    auto worker = FunctionWorker::Create();
    Blocker blocker;
    blocker.Occupy(*pool);
    for (int i = 0; i < 10; ++i)
        pool->QueueWork(worker, TrackedObject::Create(i, &destroyed), Normal);
    // Shutdown waits for the task under way; let it go once the pool has stopped accepting work.
    std::thread stopper([&pool] { pool->Shutdown(); });
    const bool stoppedAccepting =
        OrbTest::WaitedUntil([&] { return pool->GetWorkerCount() == 0; }, "pool that stopped accepting work");
    // Release comes before the ASSERT, so the blocked worker is freed whatever the wait returned.
    blocker.Release();
    ASSERT_TRUE(stoppedAccepting);
    stopper.join();
    EXPECT_EQ(0u, pool->GetPendingCount());
    EXPECT_EQ(10, destroyed.load());
    // None of the ten queued tasks ran: all were dropped, and each dropped task released its
    // parameters.
    EXPECT_EQ(0, worker->GetRuns());

    pool->QueueWork(worker, TrackedObject::Create(99, &destroyed), Normal);
    EXPECT_EQ(11, destroyed.load()) << "a task after shutdown is dropped at once";
    EXPECT_EQ(0, worker->GetRuns());
    EXPECT_EQ(1, worker->GetReferenceCount());
}

TEST(LThreadPoolConcurrency, WorkerCountIsKeptBetweenOneAndTheMaximum)
{
    // Counts of 0 and -3 become 1, and 500 becomes MaximumWorkerCount.
    EXPECT_EQ(1, LThreadPool::Create(0, Orb::ThreadPriorityNormal)->GetWorkerCount());
    EXPECT_EQ(1, LThreadPool::Create(-3, Orb::ThreadPriorityNormal)->GetWorkerCount());
    EXPECT_EQ(LThreadPool::MaximumWorkerCount,
              LThreadPool::Create(500, Orb::ThreadPriorityNormal)->GetWorkerCount());

    // The largest pool still hands out queued tasks: its one wait covers every worker thread.
    auto pool = LThreadPool::Create(500, Orb::ThreadPriorityNormal);
    constexpr int count = LThreadPool::MaximumWorkerCount * 3;
    RunLog log(count);
    for (int i = 0; i < count; ++i)
        pool->QueueWork(log.GetWorker(), TrackedObject::Create(i), Normal);
    log.WaitForAll();
}

// The last reference to a pool can go on one of its own worker threads (a task's parameters own
// it): its shutdown must not wait for the thread it runs on.
TEST(LThreadPoolConcurrency, PoolReleasedOnItsOwnWorkerThreadShutsDown)
{
    auto pool = LThreadPool::Create(1, Orb::ThreadPriorityNormal);
    // With WaitForever, a shutdown that waited for its own thread would never end, so poolGone
    // being set shows that it does not.
    pool->SetStopTimeout(Orb::WaitForever);
    Orb::TrafficLight poolGone;
    auto owner = OrbTest::FarewellObject::Create([&poolGone] { poolGone.Set(); });
    // The parameters hold the only other reference to the pool; the farewell object tells when the
    // parameters, and with them the pool, have gone.
    class PoolHolder : public virtual Orb::LRefCountedObject
    {
    public:
        PoolHolder(Orb::RCPtr<LThreadPool> pool, Orb::RCPtr<OrbTest::FarewellObject> farewell)
            : mPool(std::move(pool)), mFarewell(std::move(farewell))
        {
        }
        ~PoolHolder() override
        {
            // The pool is dropped before the farewell object, so poolGone is set only after the
            // pool's last reference is gone.
            mPool = nullptr;
            mFarewell = nullptr;
        }

    private:
        Orb::RCPtr<LThreadPool> mPool;
        Orb::RCPtr<OrbTest::FarewellObject> mFarewell;
    };
    Orb::RCPtr<PoolHolder> holder(new PoolHolder(pool, owner));
    // From here on the holder alone owns the FarewellObject.
    owner = nullptr;
    auto worker = FunctionWorker::Create();
    pool->QueueWork(worker, holder, Normal);
    // After these two resets, the queued task's parameters hold the only reference to the pool, so
    // the pool goes when the worker thread releases the task.
    holder = nullptr;
    pool = nullptr;
    EXPECT_TRUE(OrbTest::WaitedFor(poolGone, "pool gone"));
    EXPECT_EQ(1, worker->GetRuns());
}

// Producers keep submitting while the pool is shut down: nothing may hang, every task either runs or
// is dropped, and each one's parameters are released exactly once.
TEST(LThreadPoolConcurrency, ShutdownWhileTasksAreSubmittedNeitherHangsNorLosesReferences)
{
    for (int round = 0; round < 20; ++round)
    {
        // Rounds cycle through 1, 2 and 3 worker threads.
        auto pool = LThreadPool::Create(1 + round % 3, Orb::ThreadPriorityNormal);
        auto worker = FunctionWorker::Create([](const auto&) { std::this_thread::yield(); });
        std::atomic<int> created{0};
        std::atomic<int> destroyed{0};
        std::vector<std::thread> producers;
        Orb::TrafficLight producing;
        for (int p = 0; p < 3; ++p)
            producers.emplace_back(
                [&, p]
                {
                    for (int i = 0; i < 300; ++i)
                    {
                        ++created;
                        // The priority (i + p) % 3 mixes 0, 1 and 2 differently for each producer.
                        pool->QueueWork(worker, TrackedObject::Create(i, &destroyed), (i + p) % 3);
                        // producing is set by whichever producer first reaches its 21st
                        // submission, so shutdown starts while queueing is still under way.
                        if (i == 20)
                            producing.Set();
                    }
                });
        EXPECT_TRUE(OrbTest::WaitedFor(producing, "producing"));
        pool->Shutdown();
        for (auto& producer : producers)
            producer.join();
        // Every created parameter object must be destroyed, whether its task ran or was dropped.
        EXPECT_EQ(created.load(), destroyed.load()) << "round " << round;
        EXPECT_EQ(0u, pool->GetPendingCount());
        EXPECT_LE(worker->GetRuns(), created.load());
    }
}

TEST(LThreadPoolConcurrency, ManyProducersManyTasksEachRunsOnce)
{
    auto pool = LThreadPool::Create(3, Orb::ThreadPriorityNormal);
    constexpr int producers = 4;
    constexpr int perProducer = 1500;
    // One counter per task number p * perProducer + i, so each of the 4 × 1500 = 6000 tasks must
    // be counted exactly once.
    std::vector<std::atomic<int>> runs(producers * perProducer);
    Orb::TrafficLight allRan;
    std::atomic<int> total{0};
    auto worker = FunctionWorker::Create(
        [&](const ConstRCPtr<Orb::LRefCountedObject>& parameters)
        {
            ++runs[static_cast<size_t>(Orb::DynamicCast<TrackedObject>(parameters)->GetValue())];
            if (++total == producers * perProducer)
                allRan.Set();
        });
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back(
            [&, p]
            {
                // Seeds 1 to 4 give each producer a repeatable sequence of priorities, random() %
                // 3 - 1, in the range -1 to 1.
                std::minstd_rand random(static_cast<unsigned>(p + 1));
                for (int i = 0; i < perProducer; ++i)
                    pool->QueueWork(worker, TrackedObject::Create(p * perProducer + i),
                                    static_cast<int32_t>(random() % 3) - 1);
            });
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(OrbTest::WaitedFor(allRan, "all ran"));
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(1, runs[i].load()) << "task " << i;
}

} // namespace
