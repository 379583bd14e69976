// A fixed set of worker threads plus one queue thread that hands out waiting tasks. A task starts at
// once when a worker thread is free (with a single worker thread: only when nothing is queued);
// otherwise it waits in the queue, which hands tasks out highest priority first and, within one
// priority, in the order they were queued. The MIDI layer runs every captured message through one.
#pragma once

#include "OrbFramework/Utilities/Storage/ReuseAllocator.h"
#include "OrbFramework/Utilities/Threads/EventPool.h"
#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/Utilities/Threads/RetriggerableThreader.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orb
{

class LThreadPool : public LThreadWorker
{
public:
    // One queued task. Its memory comes from a process-wide thread-safe pool, as tasks are made and
    // dropped for every captured MIDI message.
    class LWorkerParams : public LRefCountedObject
    {
    public:
        LWorkerParams(const ConstRCPtr<LThreadWorker>& worker,
                      const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority);
        ~LWorkerParams() override;

        static void* operator new(std::size_t size);
        static void operator delete(void* pointer) noexcept;
        // Made on first use and kept for the life of the process, so that a task released by a late
        // thread at exit still finds it.
        static ReuseAllocator<LWorkerParams, 1>& GetAllocator();

        const ConstRCPtr<LThreadWorker> mWorker;
        const ConstRCPtr<LRefCountedObject> mParameters;
        const int32_t mPriority;
    };

    // The most worker threads a pool has: one wait watches all of them.
    static constexpr int32_t MaximumWorkerCount = 64;

    // workerCount threads (at least 1, at most MaximumWorkerCount); the queue thread runs at the pool
    // priority.
    LThreadPool(int32_t workerCount, int32_t poolPriority);
    ~LThreadPool() override;

    static RCPtr<LThreadPool> Create(int32_t workerCount, int32_t poolPriority);

    // Runs the task at once on a free worker thread or queues it; from any thread. A task given after
    // Shutdown is dropped.
    void QueueWork(const ConstRCPtr<LThreadWorker>& worker, const ConstRCPtr<LRefCountedObject>& parameters,
                   int32_t priority);

    // The queue thread's run: hands queued tasks to worker threads as they finish, until none is left.
    int32_t DoWork(const ConstRCPtr<LRefCountedObject>& parameters) override;

    // Stops accepting tasks, drops the queued ones and stops every thread (runs under way finish;
    // each thread is waited for at most ThreadStopTimeoutMilliseconds). Also the destructor's first step.
    void Shutdown();

    // How long Shutdown waits for each thread: ThreadStopTimeoutMilliseconds unless changed.
    void SetStopTimeout(uint32_t timeoutMilliseconds);

    // 0 after Shutdown.
    int32_t GetWorkerCount() const { return mWorkerCount.load(); }
    uint32_t GetPendingCount() const;

private:
    // A free worker thread takes the task; false when none did.
    bool StartOnFreeWorker(const ConstRCPtr<LThreadWorker>& worker,
                           const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority);
    // Called by the one submitter that set mQueueRunActive: waits for the previous run to end, then
    // starts a run, or clears the flag when there is nothing to run.
    void StartQueueThread();
    void GiveTaskToWorker(uint32_t index, const ConstRCPtr<LThreadWorker>& worker,
                          const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority);

    // Members are destroyed bottom-up: worker threads, event pool, mutex, queue, queue-idle event,
    // queue thread.
    RetriggerableThreader mQueueThreader;
    ConstRCPtr<LEvent> mQueueIdle;
    // Sorted by ascending priority; among equal priorities the earlier task has the higher index. The
    // last task runs next.
    std::vector<ConstRCPtr<LWorkerParams>> mPendingTasks;
    mutable Mutex mMutex;
    // Under mMutex: a run of the queue thread is started or under way and has not decided to end, so
    // it will hand out every task queued now.
    bool mQueueRunActive = false;
    std::atomic<int32_t> mWorkerCount;
    const int32_t mPoolPriority;
    std::atomic<uint32_t> mStopTimeout{ThreadStopTimeoutMilliseconds};
    EventPool mEventPool;
    std::vector<std::unique_ptr<RetriggerableThreader>> mWorkerThreads;
};

} // namespace Orb
