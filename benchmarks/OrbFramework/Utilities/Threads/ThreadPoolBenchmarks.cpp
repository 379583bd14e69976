// The thread pool beside a plain std::thread + condition-variable work queue, in one run so the ratios
// show: the latency of one task (submit, run, hear back) on an idle pool, and the throughput of a burst
// of small tasks from one and from four submitting threads, with one and with four worker threads.
#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LThreadPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Tasks per timed pass of the throughput benchmarks. Items processed is iterations × 1000.
constexpr int kBurst = 1000;

// Counts its runs and signals when the expected number is reached.
class CountingWorker : public Orb::LThreadWorker
{
public:
    int32_t DoWork(const Orb::ConstRCPtr<Orb::LRefCountedObject>&) override
    {
        // fetch_add returns the count before this run, so + 1 includes it. Each run gets a
        // distinct count, so only the run that reaches the target sets the event. With a target of
        // 1000, that is the run that finds 999.
        if (mRuns.fetch_add(1) + 1 == mTarget.load())
            mDone->Set();
        return 0;
    }
    // Must come before the burst is queued. Otherwise early runs would count against the old
    // target.
    void Expect(int runs)
    {
        mRuns.store(0);
        mTarget.store(runs);
    }
    // Waits with no timeout. It returns only once some DoWork has reached the target.
    void WaitForAll() { mDone->Wait(Orb::WaitForever); }

private:
    std::atomic<int> mRuns{0};
    std::atomic<int> mTarget{0};
    Orb::ConstRCPtr<Orb::LEvent> mDone = Orb::LEvent::Create();
};

// The plain alternative: worker threads taking std::function tasks from a mutex-guarded deque.
class StdWorkQueue
{
public:
    explicit StdWorkQueue(int threads)
    {
        // Each thread starts Run at once. The other members are already initialised by the time
        // the constructor body runs.
        for (int i = 0; i < threads; ++i)
            mThreads.emplace_back([this] { Run(); });
    }
    ~StdWorkQueue()
    {
        {
            std::lock_guard lock(mLock);
            // Set under the lock so a worker between its predicate check and its sleep cannot miss
            // it. notify_all then wakes every worker, and the joins in the body finish before the
            // mutex and queue are destroyed.
            mStopping = true;
        }
        mWake.notify_all();
        for (auto& thread : mThreads)
            thread.join();
    }
    void Submit(std::function<void()> task)
    {
        {
            std::lock_guard lock(mLock);
            mTasks.push_back(std::move(task));
        }
        // Notifies after the lock is released, so the woken worker does not immediately block on
        // it.
        mWake.notify_one();
    }

private:
    void Run()
    {
        for (;;)
        {
            std::function<void()> task;
            {
                std::unique_lock lock(mLock);
                mWake.wait(lock, [this] { return mStopping || !mTasks.empty(); });
                // A worker returns only when stopping and the queue is empty. Tasks queued before
                // the stop are still run.
                if (mTasks.empty())
                    return;
                task = std::move(mTasks.front());
                mTasks.pop_front();
            }
            // Runs outside the lock, so submitters and other workers proceed meanwhile.
            task();
        }
    }

    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mTasks;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};

// The completion signal of the plain queue: a flag under a mutex with a condition variable.
class StdCountdown
{
public:
    void Expect(int count)
    {
        std::lock_guard lock(mLock);
        mRemaining = count;
    }
    void CountOne()
    {
        std::lock_guard lock(mLock);
        // Only the decrement reaching zero notifies. notify_one is enough for the single benchmark
        // thread that waits.
        if (--mRemaining == 0)
            mZero.notify_one();
    }
    void WaitForAll()
    {
        std::unique_lock lock(mLock);
        // The predicate covers a count that reached zero before the wait began.
        mZero.wait(lock, [this] { return mRemaining == 0; });
    }

private:
    std::mutex mLock;
    std::condition_variable mZero;
    int mRemaining = 0;
};

// With one submitter, tasks are submitted on the calling thread with no threads spawned. Otherwise
// thread s submits s, s + submitters, and so on. With 1000 tasks and 4 threads, thread 0 submits
// 0, 4, …, 996, and each thread submits 250. submit is called concurrently and must allow that.
void SubmitFrom(int submitters, int total, const std::function<void(int)>& submit)
{
    if (submitters == 1)
    {
        for (int i = 0; i < total; ++i)
            submit(i);
        return;
    }
    std::vector<std::thread> threads;
    for (int s = 0; s < submitters; ++s)
        threads.emplace_back(
            [&, s]
            {
                for (int i = s; i < total; i += submitters)
                    submit(i);
            });
    for (auto& thread : threads)
        thread.join();
}

void OrbPoolTaskLatency(benchmark::State& state)
{
    auto pool = Orb::LThreadPool::Create(1, Orb::ThreadPriorityNormal);
    Orb::RCPtr<CountingWorker> worker(new CountingWorker());
    for (auto _ : state)
    {
        worker->Expect(1);
        // The argument is nullptr, which CountingWorker's DoWork ignores.
        pool->QueueWork(worker, nullptr, Orb::ThreadPriorityNormal);
        worker->WaitForAll();
    }
}
// The work runs on other threads, so wall-clock time is measured rather than this thread's CPU
// time.
BENCHMARK(OrbPoolTaskLatency)->UseRealTime();

void StdQueueTaskLatency(benchmark::State& state)
{
    StdWorkQueue queue(1);
    StdCountdown countdown;
    for (auto _ : state)
    {
        countdown.Expect(1);
        queue.Submit([&countdown] { countdown.CountOne(); });
        countdown.WaitForAll();
    }
}
BENCHMARK(StdQueueTaskLatency)->UseRealTime();

// Arguments: worker threads, submitting threads.
void OrbPoolThroughput(benchmark::State& state)
{
    // range(0) is the worker thread count and range(1) the submitting thread count.
    auto pool = Orb::LThreadPool::Create(static_cast<int32_t>(state.range(0)), Orb::ThreadPriorityNormal);
    Orb::RCPtr<CountingWorker> worker(new CountingWorker());
    for (auto _ : state)
    {
        worker->Expect(kBurst);
        SubmitFrom(static_cast<int>(state.range(1)), kBurst,
                   [&](int) { pool->QueueWork(worker, nullptr, Orb::ThreadPriorityNormal); });
        worker->WaitForAll();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
// Each pair is {worker threads, submitting threads}.
BENCHMARK(OrbPoolThroughput)->Args({1, 1})->Args({1, 4})->Args({4, 1})->Args({4, 4})->UseRealTime();

void StdQueueThroughput(benchmark::State& state)
{
    StdWorkQueue queue(static_cast<int>(state.range(0)));
    StdCountdown countdown;
    for (auto _ : state)
    {
        countdown.Expect(kBurst);
        SubmitFrom(static_cast<int>(state.range(1)), kBurst,
                   [&](int) { queue.Submit([&countdown] { countdown.CountOne(); }); });
        countdown.WaitForAll();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(StdQueueThroughput)->Args({1, 1})->Args({1, 4})->Args({4, 1})->Args({4, 4})->UseRealTime();

} // namespace
