#include "OrbFramework/Utilities/Threads/LThreadPool.h"

#include "OrbFramework/Utilities/Storage/String.h"

#include <algorithm>
#include <new>
#include <utility>

namespace Orb
{

namespace
{

int32_t ClampedWorkerCount(int32_t requested)
{
    return std::clamp(requested, int32_t{1}, LThreadPool::MaximumWorkerCount);
}

WString NameOf(const ConstRCPtr<LThreadWorker>& worker)
{
    return worker ? worker->ToString() : WString();
}

} // namespace

LThreadPool::LWorkerParams::LWorkerParams(const ConstRCPtr<LThreadWorker>& worker,
                                          const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority)
    : mWorker(worker), mParameters(parameters), mPriority(priority)
{
}

LThreadPool::LWorkerParams::~LWorkerParams() = default;

ReuseAllocator<LThreadPool::LWorkerParams, 1>& LThreadPool::LWorkerParams::GetAllocator()
{
    static auto* allocator = new ReuseAllocator<LWorkerParams, 1>(true);
    return *allocator;
}

void* LThreadPool::LWorkerParams::operator new(std::size_t size)
{
    void* storage = GetAllocator().Allocate(size);
    if (storage == nullptr)
        throw std::bad_alloc();
    return storage;
}

void LThreadPool::LWorkerParams::operator delete(void* pointer) noexcept
{
    GetAllocator().Free(pointer);
}

LThreadPool::LThreadPool(int32_t workerCount, int32_t poolPriority)
    : mQueueThreader(WString("LThreadPool::mQueueThreader")), mWorkerCount(ClampedWorkerCount(workerCount)),
      mPoolPriority(poolPriority), mEventPool(static_cast<uint32_t>(ClampedWorkerCount(workerCount)))
{
    const int32_t count = mWorkerCount.load();
    mWorkerThreads.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        mWorkerThreads.push_back(std::make_unique<RetriggerableThreader>());
    mQueueIdle = LEvent::Create();
    mQueueIdle->Set();
}

LThreadPool::~LThreadPool()
{
    Shutdown();
}

RCPtr<LThreadPool> LThreadPool::Create(int32_t workerCount, int32_t poolPriority)
{
    return RCPtr<LThreadPool>(new LThreadPool(workerCount, poolPriority));
}

void LThreadPool::SetStopTimeout(uint32_t timeoutMilliseconds)
{
    mStopTimeout.store(timeoutMilliseconds);
    mQueueThreader.SetStopTimeout(timeoutMilliseconds);
    for (auto& thread : mWorkerThreads)
        thread->SetStopTimeout(timeoutMilliseconds);
}

uint32_t LThreadPool::GetPendingCount() const
{
    MutexLock lock(mMutex);
    return static_cast<uint32_t>(mPendingTasks.size());
}

void LThreadPool::GiveTaskToWorker(uint32_t index, const ConstRCPtr<LThreadWorker>& worker,
                                   const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority)
{
    RetriggerableThreader& thread = *mWorkerThreads[index];
    thread.SetName(NameOf(worker));
    thread.Trigger(worker, parameters, mEventPool.GetEvent(index), priority);
}

bool LThreadPool::StartOnFreeWorker(const ConstRCPtr<LThreadWorker>& worker,
                                    const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority)
{
    for (size_t i = 0; i < mWorkerThreads.size() && static_cast<int32_t>(i) < mWorkerCount.load(); ++i)
    {
        MutexLock lock(mMutex);
        // With one worker thread a new task never overtakes queued ones.
        if (!mPendingTasks.empty() && mWorkerCount.load() == 1)
            return false;
        RetriggerableThreader& thread = *mWorkerThreads[i];
        if (thread.IsBusy())
            continue;
        thread.SetName(NameOf(worker));
        if (thread.Trigger(worker, parameters, mEventPool.GetEvent(static_cast<uint32_t>(i)), priority) ==
            S_OK)
            return true;
    }
    return false;
}

void LThreadPool::QueueWork(const ConstRCPtr<LThreadWorker>& worker,
                            const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority)
{
    if (StartOnFreeWorker(worker, parameters, priority))
        return;
    if (mWorkerCount.load() <= 0)
        return;
    ConstRCPtr<LWorkerParams> task(new LWorkerParams(worker, parameters, priority));
    {
        MutexLock lock(mMutex);
        // Shut down meanwhile: nothing would ever take the task.
        if (mWorkerCount.load() <= 0)
            return;
        auto position = std::find_if(mPendingTasks.begin(), mPendingTasks.end(),
                                     [priority](const ConstRCPtr<LWorkerParams>& queued)
                                     { return queued->mPriority >= priority; });
        mPendingTasks.insert(position, std::move(task));
        // A run of the queue thread that has not decided to end takes this task too.
        if (mQueueRunActive)
            return;
        mQueueRunActive = true;
    }
    StartQueueThread();
}

void LThreadPool::StartQueueThread()
{
    // The queue-idle event is set when the previous run has fully ended. That run has already decided
    // to end (it cleared mQueueRunActive), so this wait is short; it is made outside the mutex because
    // the run may still need the mutex to get there.
    mQueueIdle->Wait(WaitForever);
    std::vector<ConstRCPtr<LWorkerParams>> dropped;
    MutexLock lock(mMutex);
    if (mWorkerCount.load() > 0 && !mPendingTasks.empty() &&
        mQueueThreader.Trigger(ConstRCPtr<LThreadWorker>(this), ConstRCPtr<LRefCountedObject>(this),
                               mQueueIdle, mPoolPriority) == S_OK)
        return;
    // Shut down meanwhile, or nothing left to hand out: give the right to start back.
    if (mWorkerCount.load() <= 0)
        dropped.swap(mPendingTasks);
    mQueueRunActive = false;
    mQueueIdle->Set();
}

int32_t LThreadPool::DoWork(const ConstRCPtr<LRefCountedObject>&)
{
    for (;;)
    {
        const int32_t index = mEventPool.WaitAny(WaitForever);
        ConstRCPtr<LWorkerParams> task;
        MutexLock lock(mMutex);
        // A wait that cannot be made ends the run instead of picking a thread that does not exist; the
        // next task queued starts a new run.
        if (index < 0 || static_cast<size_t>(index) >= mWorkerThreads.size() || mPendingTasks.empty())
        {
            mQueueRunActive = false;
            return 0;
        }
        if (mWorkerThreads[static_cast<size_t>(index)]->IsBusy())
            continue;
        task = std::move(mPendingTasks.back());
        mPendingTasks.pop_back();
        GiveTaskToWorker(static_cast<uint32_t>(index), task->mWorker, task->mParameters, task->mPriority);
        if (mPendingTasks.empty())
        {
            mQueueRunActive = false;
            return 0;
        }
    }
}

void LThreadPool::Shutdown()
{
    mWorkerCount.store(0);
    std::vector<ConstRCPtr<LWorkerParams>> dropped;
    {
        MutexLock lock(mMutex);
        dropped.swap(mPendingTasks);
    }
    // The tasks' references go outside the mutex: releasing them may run any destructor.
    dropped.clear();
    // Every thread is told first, so the waits below overlap instead of adding up.
    mQueueThreader.RequestStop();
    for (auto thread = mWorkerThreads.rbegin(); thread != mWorkerThreads.rend(); ++thread)
        (*thread)->RequestStop();
    const uint32_t timeout = mStopTimeout.load();
    mQueueThreader.WaitUntilStopped(timeout);
    for (auto thread = mWorkerThreads.rbegin(); thread != mWorkerThreads.rend(); ++thread)
        (*thread)->WaitUntilStopped(timeout);
}

} // namespace Orb
