// A notification: the one event object of the framework. It names its kind by an interned id
// (NotificationId.h) and carries an optional reference-counted parameter. While pooling is on, a
// notification whose last reference goes is kept in a process-wide pool and handed out again by the
// next Create, so that the many notifications of mouse moves and idle ticks cost no allocation.
#pragma once

#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Orb
{

class LNotification : public virtual LRefCountedObject
{
public:
    // A notification of the name's id carrying the parameter (null allowed); null when the name is
    // null or empty, whether pooling is on or off. The only way notifications are made.
    static RCPtr<LNotification> Create(const char16_t* name,
                                       const ConstRCPtr<LRefCountedObject>& parameter = nullptr);
    // The same into an out reference: S_OK, or E_INVALIDARG (out emptied) for a null or empty name.
    static int32_t Create(RCPtr<LNotification>& notification, const char16_t* name,
                          const ConstRCPtr<LRefCountedObject>& parameter = nullptr);

    // On: released notifications are kept for reuse. Off: the pool is emptied and released
    // notifications are destroyed. Switched on at the application's start-up and off at its end.
    static void SetPoolingEnabled(bool enabled);
    static bool IsPoolingEnabled();
    // How many free notifications the pool holds.
    static uint32_t GetPooledCount();

    const char16_t* GetId() const { return mId; }
    const RCPtr<LRefCountedObject>& GetParameter() const { return mParameter; }
    // True while the notification sits in a notification queue.
    bool IsQueued() const { return mQueued.load(std::memory_order_acquire); }

    // Puts the notification back into the pool, without its parameter, when the caller holds the last
    // reference and pooling is on; then releases as every object does.
    int32_t Release() const override;
    // Empties the list, releasing each notification as Release does, but those whose last reference
    // the list held go back into the pool under one taking of its lock (a pump's batch).
    static void ReleaseAll(std::vector<RCPtr<LNotification>>& notifications);

    LNotification(const LNotification&) = delete;
    LNotification& operator=(const LNotification&) = delete;

protected:
    ~LNotification() override = default;

private:
    friend class LNotificationQueue;

    LNotification(const char16_t* id, const ConstRCPtr<LRefCountedObject>& parameter);

    // Claims the queued mark; false when the notification was queued already. Only under the queue
    // lock, which every claim holds: so a load and a store claim it as one step, without the cost of
    // an exchange on every post.
    bool MarkQueuedLocked() const
    {
        if (mQueued.load(std::memory_order_acquire))
            return false;
        mQueued.store(true, std::memory_order_release);
        return true;
    }
    void ClearQueuedMark() const { mQueued.store(false, std::memory_order_release); }

    const char16_t* mId;
    // Dropped by the release that recycles the notification, hence mutable.
    mutable RCPtr<LRefCountedObject> mParameter;
    mutable std::atomic<bool> mQueued{false};
    // Set while the notification's own release puts it back; only the holder of the last reference
    // touches it.
    mutable bool mRecycling = false;
};

} // namespace Orb
