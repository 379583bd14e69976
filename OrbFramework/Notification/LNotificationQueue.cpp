#include "OrbFramework/Notification/LNotificationQueue.h"

#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orb
{

namespace
{

constexpr uint32_t kInitialSlots = 256;

} // namespace

LNotificationQueue::LNotificationQueue()
    : mRing(nullptr, kInitialSlots), mIdleNotification(LNotification::Create(u"NID_IDLE"))
{
    // Made last, once nothing else can fail: its reference back to this queue is internal.
    mPostingReceiver = RCPtr<LPostingReceiver>(new LPostingReceiver(this));
    AddInternalReferences(1);
}

LNotificationQueue::~LNotificationQueue()
{
    Drain();
}

RCPtr<LNotificationDistributor> LNotificationQueue::GetDistributor() const
{
    MutexLock lock(GetNotificationQueueLock());
    return mDistributor;
}

int32_t LNotificationQueue::AttachDistributor(const RCPtr<LNotificationDistributor>& distributor)
{
    MutexLock lock(GetNotificationQueueLock());
    if (mDistributor || !mPostingReceiver)
        return E_FAIL;
    mDistributor = distributor;
    return S_OK;
}

int32_t LNotificationQueue::AttachSelfAsDistributor(LNotificationDistributor* self)
{
    MutexLock lock(GetNotificationQueueLock());
    if (mDistributor || !mPostingReceiver || self == nullptr)
        return E_FAIL;
    mDistributor = RCPtr<LNotificationDistributor>(self);
    mDistributorIsSelf = true;
    AddInternalReferences(1);
    return S_OK;
}

int32_t LNotificationQueue::Post(const ConstRCPtr<LNotification>& notification)
{
    if (!notification || notification->IsQueued())
        return E_INVALIDARG;
    return PostTaking(ConstPointerCast(notification));
}

int32_t LNotificationQueue::PostTaking(RCPtr<LNotification>&& posted)
{
    // Notifications that coalescing records no longer point to; let go once no lock is held.
    std::vector<RCPtr<LNotification>> replaced;
    {
        // Held throughout, so that a shutdown cannot come between the test for a distributor and the
        // enqueue. Below it the distributor's and its pool's locks are taken, never the other way round.
        MutexLock lock(GetNotificationQueueLock());
        if (!mDistributor)
            return E_FAIL;
        // Claimed under the lock: two threads posting one notification at once cannot both queue it.
        if (!posted->MarkQueuedLocked())
            return E_INVALIDARG;
        try
        {
            mDistributor->RecordLatestForPost(posted, replaced);
            // The reference moves into the ring: a post costs no count changes of its own.
            mRing.Enqueue(std::move(posted));
            mRingCount.store(mRing.GetCount(), std::memory_order_release);
        }
        catch (...)
        {
            // Out of memory while growing: not queued, so it may be posted again.
            posted->ClearQueuedMark();
            throw;
        }
    }
    return S_OK;
}

int32_t LNotificationQueue::Post(const char16_t* name, const ConstRCPtr<LRefCountedObject>& parameter)
{
    RCPtr<LNotification> created = LNotification::Create(name, parameter);
    // New (or fresh from the pool), so it is queued nowhere.
    if (!created)
        return E_INVALIDARG;
    return PostTaking(std::move(created));
}

bool LNotificationQueue::Process(bool sendIdle)
{
    // A pump called over and over on an empty queue takes the queue lock once per call: posting threads
    // share that lock.
    // Nothing queued, no pump under way whose batch would count, and no idle to send: the answer the
    // locked path would give, read without writing anything that posting threads use (a post that has
    // not set the count yet comes after this pump).
    if (!sendIdle && mRingCount.load(std::memory_order_acquire) == 0 &&
        !mProcessing.load(std::memory_order_acquire))
        return false;
    bool processing = false;
    const bool outermost = mProcessing.compare_exchange_strong(processing, true);
    struct ProcessingMark
    {
        std::atomic<bool>* flag;
        ~ProcessingMark()
        {
            if (flag != nullptr)
                flag->store(false);
        }
    } mark{outermost ? &mProcessing : nullptr};

    // Only what is queued now: notifications posted meanwhile wait for the next pump. They are taken in
    // one batch, under one taking of the queue lock. Until each is distributed it still counts as queued
    // (its mark stays, GetCount counts it, a Drain drops it), so what handlers observe is as if it were
    // still in the ring.
    RCPtr<LNotificationDistributor> distributor;
    std::vector<RCPtr<LNotification>> batch;
    // The outermost pump's batch keeps its storage from one pump to the next: taking a batch under the
    // queue lock then seldom allocates.
    // The outermost pump of an empty ring (an idle tick with nothing posted) has no batch to take: the
    // lock and the batch's storage stay with the posting threads.
    const bool empty = outermost && mRingCount.load(std::memory_order_acquire) == 0;
    if (outermost && !empty)
        batch.swap(mSpareBatch);
    uint32_t drains = 0;
    int32_t remaining = 0;
    if (!empty)
    {
        MutexLock lock(GetNotificationQueueLock());
        if (mDistributor && outermost)
        {
            drains = mDrainCount.load(std::memory_order_relaxed);
            mRing.DequeueBatch(batch, UINT32_MAX);
            mRingCount.store(mRing.GetCount(), std::memory_order_release);
            if (!batch.empty())
            {
                // Referenced only for a batch: a pump polling an empty queue changes no counts that
                // posting threads would have to wait for.
                distributor = mDistributor;
                mPumpBatch = &batch;
                mPumpDrains = drains;
                mPumpNext.store(0, std::memory_order_relaxed);
            }
        }
        remaining = CountLocked();
    }
    if (!batch.empty())
    {
        // Declared before the walk's try: what it holds is let go outside the queue lock.
        LNotificationDistributor::BatchState batchState;
        size_t next = 0;
        try
        {
            for (; next < batch.size(); ++next)
            {
                // A handler may have drained the queue: the rest of the batch went with it (the Drain
                // cleared their marks), and whatever is in the ring now was posted during this pump.
                if (mDrainCount.load(std::memory_order_acquire) != drains)
                    break;
                mPumpNext.store(next + 1, std::memory_order_release);
                // Read in place: a Drain on another thread may read the batch at the same time.
                const RCPtr<LNotification>& current = batch[next];
                // The queued mark is cleared when the distribution ends, also by an exception, so that
                // the notification can be posted again.
                struct QueuedMarkClearer
                {
                    const LNotification& notification;
                    ~QueuedMarkClearer() { notification.ClearQueuedMark(); }
                } clearer{*current};
                distributor->DistributeInBatch(distributor, current, batchState);
            }
        }
        catch (...)
        {
            // What was not reached waits for the next pump, first in line, unless it was drained.
            MutexLock lock(GetNotificationQueueLock());
            mPumpBatch = nullptr;
            if (mDrainCount.load(std::memory_order_relaxed) == drains)
            {
                mRing.PutBack(batch, next + 1);
                mRingCount.store(mRing.GetCount(), std::memory_order_release);
            }
            throw; // the batch is released on the way out, outside the lock
        }
        {
            MutexLock lock(GetNotificationQueueLock());
            mPumpBatch = nullptr;
            remaining = CountLocked();
        }
        // Released here, outside the queue lock: a release may destroy a parameter object. Those only
        // the batch held go back into the pool together.
        LNotification::ReleaseAll(batch);
    }
    if (outermost && !empty)
    {
        batch.clear();
        mSpareBatch.swap(batch);
    }
    // Also when the loop was skipped because this queue is already being processed; not when a handler
    // has shut the queue down meanwhile (nothing is attached then).
    if (sendIdle)
    {
        if (const RCPtr<LNotificationDistributor> attached = GetDistributor())
            attached->Distribute(mIdleNotification);
        // An idle handler may post. The outermost pump's batch is done, so what remains is the ring,
        // whose count is read without the lock.
        remaining = outermost ? mRingCount.load(std::memory_order_acquire) : GetCount();
    }
    return remaining > 0;
}

bool LNotificationQueue::Drain()
{
    std::vector<RCPtr<LNotification>> dropped;
    {
        MutexLock lock(GetNotificationQueueLock());
        mDrainCount.fetch_add(1, std::memory_order_release);
        const int32_t count = mRing.GetCount();
        dropped.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            dropped.push_back(mRing.Dequeue());
            dropped.back()->ClearQueuedMark();
        }
        mRingCount.store(0, std::memory_order_release);
        // What a pump has taken but not yet distributed is dropped as well; the pump lets it go.
        if (mPumpBatch != nullptr)
        {
            for (size_t i = mPumpNext.load(std::memory_order_acquire); i < mPumpBatch->size(); ++i)
                (*mPumpBatch)[i]->ClearQueuedMark();
        }
    }
    // Released outside the queue lock: a release may destroy a parameter object.
    dropped.clear();
    return GetCount() > 0;
}

void LNotificationQueue::Shutdown()
{
    RCPtr<LNotificationDistributor> distributor;
    bool distributorIsSelf;
    RCPtr<LPostingReceiver> receiver;
    {
        MutexLock lock(GetNotificationQueueLock());
        distributor = std::move(mDistributor);
        distributorIsSelf = std::exchange(mDistributorIsSelf, false);
        receiver = std::move(mPostingReceiver);
    }
    // Drained once detached: a post racing with the shutdown either got in before (and is dropped
    // here) or finds no distributor.
    Drain();
    // Internal references are uncounted before they are let go.
    if (distributor && distributorIsSelf)
        AddInternalReferences(-1);
    distributor.Reset();
    if (receiver)
    {
        RCPtr<LNotificationQueue> back = receiver->TakeQueue();
        if (back)
            AddInternalReferences(-1);
    }
}

RCPtr<LNotificationQueue::LPostingReceiver> LNotificationQueue::GetPostingReceiver() const
{
    MutexLock lock(GetNotificationQueueLock());
    return mPostingReceiver;
}

int32_t LNotificationQueue::GetCount() const
{
    MutexLock lock(GetNotificationQueueLock());
    return CountLocked();
}

int32_t LNotificationQueue::CountLocked() const
{
    int32_t count = mRing.GetCount();
    // A pump's batch not yet distributed counts as queued, unless a Drain dropped it.
    if (mPumpBatch != nullptr && mDrainCount.load(std::memory_order_relaxed) == mPumpDrains)
    {
        const size_t next = std::min(mPumpNext.load(std::memory_order_acquire), mPumpBatch->size());
        count += static_cast<int32_t>(mPumpBatch->size() - next);
    }
    return count;
}

bool LNotificationQueue::IsShutDown() const
{
    MutexLock lock(GetNotificationQueueLock());
    return !mPostingReceiver;
}

int32_t LNotificationQueue::ReleaseInternalReferences()
{
    Shutdown();
    return LRefCountedObject::ReleaseInternalReferences();
}

// ---- posting receiver ----

LNotificationQueue::LPostingReceiver::LPostingReceiver(LNotificationQueue* queue) : mQueue(queue) {}

RCPtr<LNotificationQueue> LNotificationQueue::LPostingReceiver::TakeQueue()
{
    std::lock_guard lock(mLock);
    return std::move(mQueue);
}

int32_t
LNotificationQueue::LPostingReceiver::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                                          const RCPtr<LNotification>& notification)
{
    RCPtr<LNotificationQueue> queue;
    {
        std::lock_guard lock(mLock);
        queue = mQueue;
    }
    if (!queue || !notification)
        return S_OK;
    // A copy: the notification received may be queued elsewhere or delivered to others at this moment.
    return queue->Post(notification->GetId(), notification->GetParameter());
}

int32_t LNotificationQueue::LPostingReceiver::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor,
                                                          const char16_t* name)
{
    return E_FAIL;
}

} // namespace Orb
