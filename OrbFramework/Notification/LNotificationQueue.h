// A notification queue defers distribution: notifications are posted from any thread and distributed
// later, on the thread that pumps the queue (Process), by the distributor attached to it. The rings of
// all queues share one process-wide lock. A posting receiver lets a queue stand where a receiver is
// expected: what is handed to it is posted.
#pragma once

#include "OrbFramework/Notification/LNotificationReceiver.h"
#include "OrbFramework/Utilities/Storage/RCPtrQueue.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Orb
{

class LNotificationQueue : public virtual LRefCountedObject
{
public:
    class LPostingReceiver;

    // An empty queue of 256 slots, no distributor, its posting receiver and its "NID_IDLE" notification.
    LNotificationQueue();
    ~LNotificationQueue() override;

    LNotificationQueue(const LNotificationQueue&) = delete;
    LNotificationQueue& operator=(const LNotificationQueue&) = delete;

    // E_FAIL when a distributor is attached already or the queue has been shut down; otherwise keeps
    // the distributor (nothing for null) and returns 0.
    int32_t AttachDistributor(const RCPtr<LNotificationDistributor>& distributor);
    // Queues the notification for the next Process; any thread. 0; E_INVALIDARG for null or a
    // notification already queued (here or elsewhere); E_FAIL without a distributor. A coalescing
    // client of the id gets only the notification posted last.
    int32_t Post(const ConstRCPtr<LNotification>& notification);
    // Creates a notification and posts it; E_INVALIDARG for an empty name.
    int32_t Post(const char16_t* name, const ConstRCPtr<LRefCountedObject>& parameter);
    // Distributes what was queued when it began (unless this queue is being processed further up the
    // call stack), then "NID_IDLE" when asked. True when notifications remain queued afterwards.
    bool Process(bool sendIdle);
    // Drops everything queued without delivering it; true when the ring is not empty afterwards.
    bool Drain();
    // Drains, detaches the distributor and cuts the posting receiver off. Afterwards Post and
    // AttachDistributor fail and the receiver drops what it gets.
    void Shutdown();
    // A new reference to the posting receiver; null after Shutdown.
    RCPtr<LPostingReceiver> GetPostingReceiver() const;

    // Notifications waiting in the ring.
    int32_t GetCount() const;
    bool IsShutDown() const;

    // A queue whose only remaining references are its own receiver's can never be pumped again: it shuts
    // down, which lets it go.
    int32_t ReleaseInternalReferences() override;

protected:
    // For a queue whose distributor is the object itself (a notification centre): that reference is
    // counted as internal, and Shutdown uncounts it before letting it go.
    int32_t AttachSelfAsDistributor(LNotificationDistributor* self);

private:
    // Post's work for a notification whose reference the queue takes over (the caller's is moved in).
    int32_t PostTaking(RCPtr<LNotification>&& posted);
    RCPtr<LNotificationDistributor> GetDistributor() const;
    // GetCount under the queue lock, which the caller holds.
    int32_t CountLocked() const;

    std::atomic<bool> mProcessing{false};
    // Given no lock of its own: every use holds the queue lock already, and taking it again inside
    // would double the locking of every post.
    RCPtrQueue<LNotification, 256> mRing;
    // The ring's count, set under the queue lock with every change of the ring, so that a pump polling
    // an empty queue finds it empty without taking the lock the posting threads need.
    std::atomic<int32_t> mRingCount{0};
    // Counts Drains (changed under the queue lock), so that a pump notices that what it took is gone.
    std::atomic<uint32_t> mDrainCount{0};
    // The batch the pump is distributing (guarded by the queue lock; the pump's own, on its stack),
    // the Drain count when it was taken, and the index of its first element not yet reached.
    std::vector<RCPtr<LNotification>>* mPumpBatch = nullptr;
    uint32_t mPumpDrains = 0;
    std::atomic<size_t> mPumpNext{0};
    // Empty storage for the next outermost pump's batch; only the outermost pump (mProcessing) uses it.
    std::vector<RCPtr<LNotification>> mSpareBatch;
    // Guarded by the queue lock: read on posting threads, changed by Attach and Shutdown.
    RCPtr<LNotificationDistributor> mDistributor;
    bool mDistributorIsSelf = false;
    RCPtr<LPostingReceiver> mPostingReceiver;
    RCPtr<LNotification> mIdleNotification;
};

// Posts a copy of every notification it receives into its queue; ignores them once the queue is shut
// down. Holds no registrations.
class LNotificationQueue::LPostingReceiver : public LNotificationReceiver
{
public:
    // Takes its reference from the plain pointer: the queue is still being constructed.
    explicit LPostingReceiver(LNotificationQueue* queue);

    // The post result; 0 (nothing done) after the queue's shutdown.
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    // E_FAIL: a posting receiver has no registrations.
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;

private:
    friend class LNotificationQueue;

    RCPtr<LNotificationQueue> TakeQueue();

    mutable std::mutex mLock;
    RCPtr<LNotificationQueue> mQueue;
};

} // namespace Orb
