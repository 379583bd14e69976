#include "OrbFramework/Notification/LNotification.h"

#include "OrbFramework/Globals/FrameworkGlobals_p.h"

#include <iterator>
#include <new>
#include <utility>

namespace Orb
{

LNotification::LNotification(const char16_t* id, const ConstRCPtr<LRefCountedObject>& parameter)
    : mId(id), mParameter(ConstPointerCast(parameter))
{
}

RCPtr<LNotification> LNotification::Create(const char16_t* name,
                                           const ConstRCPtr<LRefCountedObject>& parameter)
{
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    if (!globals.notificationPoolingEnabled.load(std::memory_order_acquire))
    {
        const char16_t* id = InternNID(name);
        if (id == nullptr)
            return nullptr;
        return RCPtr<LNotification>(new LNotification(id, parameter));
    }
    const char16_t* id = InternNID(name);
    // An empty name gives no notification in this mode too: a pooled one would keep its previous id.
    if (id == nullptr)
        return nullptr;
    RCPtr<LNotification> reused;
    {
        MutexLock lock(globals.notificationPoolLock);
        if (!globals.notificationPool.empty())
        {
            reused = std::move(globals.notificationPool.back());
            globals.notificationPool.pop_back();
        }
    }
    // Out of the pool it is this caller's alone.
    if (!reused)
        return RCPtr<LNotification>(new LNotification(id, parameter));
    reused->mId = id;
    reused->mParameter = ConstPointerCast(parameter);
    return reused;
}

int32_t LNotification::Create(RCPtr<LNotification>& notification, const char16_t* name,
                              const ConstRCPtr<LRefCountedObject>& parameter)
{
    notification = Create(name, parameter);
    return notification ? S_OK : E_INVALIDARG;
}

void LNotification::SetPoolingEnabled(bool enabled)
{
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    std::vector<RCPtr<LNotification>> released;
    {
        MutexLock lock(globals.notificationPoolLock);
        globals.notificationPoolingEnabled.store(enabled, std::memory_order_release);
        if (!enabled)
            released.swap(globals.notificationPool);
    }
    // Destroyed outside the lock: pooling is off, so their releases do not come back to the pool.
}

bool LNotification::IsPoolingEnabled()
{
    return GetFrameworkGlobals().notificationPoolingEnabled.load(std::memory_order_acquire);
}

uint32_t LNotification::GetPooledCount()
{
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    MutexLock lock(globals.notificationPoolLock);
    return static_cast<uint32_t>(globals.notificationPool.size());
}

int32_t LNotification::Release() const
{
    // Only the holder of the last reference can get here with a count of 1, so nobody else can reach
    // the notification while it is being put back.
    if (!mRecycling && GetReferenceCount() == 1)
    {
        // The mark keeps a release that dropping the parameter causes from recycling a second time. It
        // is cleared before the notification enters the pool: from then on another thread may take it.
        mRecycling = true;
        mParameter.Reset();
        mRecycling = false;
        FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
        if (globals.notificationPoolingEnabled.load(std::memory_order_acquire))
        {
            MutexLock lock(globals.notificationPoolLock);
            // Checked again under the lock: pooling may have been switched off (and the pool emptied)
            // meanwhile, and a notification put back after that would stay in the pool.
            if (globals.notificationPoolingEnabled.load(std::memory_order_relaxed))
            {
                try
                {
                    globals.notificationPool.emplace_back(const_cast<LNotification*>(this));
                }
                catch (const std::bad_alloc&)
                {
                    // No room to keep it: it is simply destroyed below.
                }
            }
        }
    }
    return LRefCountedObject::Release();
}

void LNotification::ReleaseAll(std::vector<RCPtr<LNotification>>& notifications)
{
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    // First the parameters, outside the pool's lock (dropping one may destroy an object), of the
    // notifications whose last reference is in the list: nobody else can reach them. The others are
    // simply let go.
    size_t kept = 0;
    for (size_t i = 0; i < notifications.size(); ++i)
    {
        RCPtr<LNotification>& notification = notifications[i];
        if (!notification)
            continue;
        if (notification->GetReferenceCount() != 1)
        {
            notification.Reset();
            continue;
        }
        notification->mRecycling = true;
        notification->mParameter.Reset();
        notification->mRecycling = false;
        if (kept != i)
            notifications[kept] = std::move(notification);
        ++kept;
    }
    notifications.resize(kept);
    if (globals.notificationPoolingEnabled.load(std::memory_order_acquire) && !notifications.empty())
    {
        MutexLock lock(globals.notificationPoolLock);
        // Checked again under the lock, as Release does; the list's references move into the pool.
        if (globals.notificationPoolingEnabled.load(std::memory_order_relaxed))
        {
            try
            {
                globals.notificationPool.insert(globals.notificationPool.end(),
                                                std::make_move_iterator(notifications.begin()),
                                                std::make_move_iterator(notifications.end()));
            }
            catch (const std::bad_alloc&)
            {
                // No room to keep them: they are destroyed below.
            }
        }
    }
    // Outside the lock: what did not go into the pool is destroyed here.
    notifications.clear();
}

} // namespace Orb
