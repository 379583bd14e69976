#include "OrbFramework/Notification/LNotificationDistributor.h"

#include "OrbFramework/Globals/FrameworkGlobals_p.h"
#include "OrbFramework/Notification/LNotificationClient.h"

#include <algorithm>
#include <utility>

namespace Orb
{

using Info = LNotificationDistributor::LNotificationRegisteredClientInfo;
using Pool = LNotificationDistributor::LNotificationClientPool;

// An immutable list of records: a change makes a new list, so a distribution that holds the old one
// walks it undisturbed.
class LNotificationDistributor::LNotificationClientPool::RecordList : public LRefCountedObject
{
public:
    RecordList() = default;
    explicit RecordList(std::vector<RCPtr<Info>> records) : mRecords(std::move(records)) {}
    const std::vector<RCPtr<Info>>& GetRecords() const { return mRecords; }

private:
    const std::vector<RCPtr<Info>> mRecords{};
};

// ---- registered client info ----

Info::LNotificationRegisteredClientInfo(const RCPtr<LNotificationClient>& client, int32_t flags)
    : mClient(client), mFlags(flags)
{
}

Info::~LNotificationRegisteredClientInfo() = default;

// ---- client pool ----

Pool::LNotificationClientPool(const char16_t* id) : mId(id), mRecords(new RecordList()) {}

Pool::~LNotificationClientPool() = default;

int32_t Pool::FindClientLocked(const LNotificationClient* client) const
{
    const auto& records = mRecords->GetRecords();
    for (size_t i = records.size(); i-- > 0;)
    {
        if (records[i]->GetClient().Get() == client)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Pool::FindClient(const RCPtr<LNotificationClient>& client) const
{
    std::lock_guard lock(mLock);
    return FindClientLocked(client.Get());
}

int32_t Pool::GetClientCount() const
{
    std::lock_guard lock(mLock);
    return static_cast<int32_t>(mRecords->GetRecords().size());
}

RCPtr<LNotificationClient> Pool::GetClientAt(int32_t index) const
{
    std::lock_guard lock(mLock);
    const auto& records = mRecords->GetRecords();
    if (index < 0 || static_cast<size_t>(index) >= records.size())
        return nullptr;
    return records[index]->GetClient();
}

void Pool::ReplaceRecordsLocked(ConstRCPtr<RecordList>& replaced, RecordList* records)
{
    replaced = std::exchange(mRecords, ConstRCPtr<RecordList>(records));
    mGeneration.fetch_add(1, std::memory_order_release);
}

int32_t Pool::AddClient(const RCPtr<LNotificationClient>& client, int32_t flags)
{
    if (!client)
        return E_INVALIDARG;
    ConstRCPtr<RecordList> replaced;
    {
        std::lock_guard lock(mLock);
        const auto& records = mRecords->GetRecords();
        const int32_t index = FindClientLocked(client.Get());
        if (index >= 0)
        {
            Info& record = *records[index];
            if (record.GetFlags() != flags)
            {
                record.mFlags.store(flags, std::memory_order_relaxed);
                int32_t combined = 0;
                for (const auto& each : records)
                    combined |= each->GetFlags();
                mCombinedFlags.store(combined, std::memory_order_release);
            }
            return S_OK;
        }
        std::vector<RCPtr<Info>> grown;
        grown.reserve(records.size() + 1);
        grown.insert(grown.end(), records.begin(), records.end());
        grown.emplace_back(new Info(client, flags));
        ReplaceRecordsLocked(replaced, new RecordList(std::move(grown)));
        mCombinedFlags.fetch_or(flags, std::memory_order_acq_rel);
    }
    return S_OK;
}

bool Pool::RemoveClientKeeping(const LNotificationClient* client, std::vector<RCPtr<Info>>& removed)
{
    ConstRCPtr<RecordList> replaced;
    {
        std::lock_guard lock(mLock);
        const int32_t index = FindClientLocked(client);
        if (index < 0)
            return false;
        const auto& records = mRecords->GetRecords();
        std::vector<RCPtr<Info>> shrunk;
        shrunk.reserve(records.size() - 1);
        for (size_t i = 0; i < records.size(); ++i)
        {
            if (static_cast<int32_t>(i) != index)
                shrunk.push_back(records[i]);
        }
        RCPtr<Info> record = records[index];
        record->mRemoved.store(true, std::memory_order_release);
        // A walk of DispatchToClient resumes below the record it called: keep it on the same client.
        if (index < mCurrentIndex)
            --mCurrentIndex;
        ReplaceRecordsLocked(replaced, new RecordList(std::move(shrunk)));
        removed.push_back(std::move(record));
    }
    // The old list is let go outside the lock; the removed record lives on in the caller's list.
    return true;
}

int32_t Pool::RemoveClient(const RCPtr<LNotificationClient>& client)
{
    std::vector<RCPtr<Info>> removed;
    return RemoveClientKeeping(client.Get(), removed) ? S_OK : S_FALSE;
}

bool Pool::TakeLatest(Info& record, const LNotification* notification, RCPtr<LNotification>& released)
{
    std::lock_guard lock(mLock);
    if (record.mLatest.Get() != notification)
        return false;
    released = std::move(record.mLatest);
    return true;
}

void Pool::RecordLatestKeeping(const RCPtr<LNotification>& notification,
                               std::vector<RCPtr<LNotification>>& released)
{
    if ((GetCombinedFlags() & 1) == 0)
        return;
    std::lock_guard lock(mLock);
    const auto& records = mRecords->GetRecords();
    for (size_t i = records.size(); i-- > 0;)
    {
        Info& record = *records[i];
        if (record.IsCoalescing() && record.mLatest != notification)
            released.push_back(std::exchange(record.mLatest, notification));
    }
}

void Pool::RecordLatest(const RCPtr<LNotification>& notification)
{
    std::vector<RCPtr<LNotification>> released;
    RecordLatestKeeping(notification, released);
    // Earlier notifications are released outside the lock: a release may destroy a parameter object.
}

void Pool::DispatchRecords(const RecordList& list, const RCPtr<LNotificationDistributor>& sender,
                           const RCPtr<LNotification>& notification, Pool& pool)
{
    const auto& records = list.GetRecords();
    for (size_t i = records.size(); i-- > 0;)
    {
        Info& record = *records[i];
        if (!record.IsRegistered())
            continue;
        if (record.IsCoalescing())
        {
            RCPtr<LNotification> released;
            if (!pool.TakeLatest(record, notification.Get(), released))
                continue;
        }
        // The snapshot holds the record, and the record its client, for the whole call.
        record.GetClient()->ReceiveNotification(sender, notification);
    }
}

int32_t Pool::Dispatch(const RCPtr<LNotificationDistributor>& sender,
                       const RCPtr<LNotification>& notification)
{
    ConstRCPtr<RecordList> snapshot;
    {
        std::lock_guard lock(mLock);
        snapshot = mRecords;
    }
    if (snapshot->GetRecords().empty())
        return S_FALSE;
    DispatchRecords(*snapshot, sender, notification, *this);
    return S_OK;
}

int32_t Pool::DispatchToClient(const RCPtr<LNotificationDistributor>& sender, int32_t index,
                               const RCPtr<LNotification>& notification)
{
    RCPtr<Info> record;
    {
        std::lock_guard lock(mLock);
        const auto& records = mRecords->GetRecords();
        if (index < 0 || static_cast<size_t>(index) >= records.size())
            return index;
        record = records[index];
    }
    if (record->IsCoalescing())
    {
        RCPtr<LNotification> released;
        if (!TakeLatest(*record, notification.Get(), released))
            return index;
    }
    {
        std::lock_guard lock(mLock);
        mCurrentIndex = index;
    }
    const RCPtr<LNotificationClient> client = record->GetClient();
    client->ReceiveNotification(sender, notification);
    std::lock_guard lock(mLock);
    return mCurrentIndex;
}

// ---- distributor ----

LNotificationDistributor::~LNotificationDistributor() = default;

Pool* LNotificationDistributor::FindPoolLocked(const char16_t* id) const
{
    for (size_t i = mClientPools.size(); i-- > 0;)
    {
        if (mClientPools[i]->GetId() == id)
            return mClientPools[i].Get();
    }
    return nullptr;
}

int32_t LNotificationDistributor::Register(const RCPtr<LNotificationClient>& client, const char16_t* name,
                                           int32_t flags)
{
    if (!client)
        return E_INVALIDARG;
    const char16_t* id = InternNID(name);
    if (id == nullptr)
        return S_FALSE;
    std::lock_guard lock(mLock);
    Pool* pool = FindPoolLocked(id);
    const bool existed = pool != nullptr && pool->FindClient(client) >= 0;
    if (!existed)
    {
        // The registration holds a reference on this distributor that must not keep it alive.
        AddRef();
        AddInternalReferences(1);
        if (++mRegistrationCount == 1)
        {
            // Kept in the active list while it has registrations (one more internal reference). Done
            // under this distributor's lock so that a concurrent last unregistration cannot miss it.
            FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
            MutexLock activeLock(globals.activeDistributorLock);
            globals.activeDistributors.emplace_back(this);
            AddInternalReferences(1);
        }
    }
    if (pool == nullptr)
    {
        mClientPools.emplace_back(new Pool(id));
        pool = mClientPools.back().Get();
    }
    if ((flags & 1) != 0)
        mHasCoalescingClients.store(true, std::memory_order_release);
    pool->AddClient(client, flags);
    return existed ? S_FALSE : S_OK;
}

RCPtr<LNotificationDistributor> LNotificationDistributor::CountRemovalsLocked(int32_t removals)
{
    RCPtr<LNotificationDistributor> activeEntry;
    if (removals <= 0)
        return activeEntry;
    mRegistrationCount -= removals;
    if (mRegistrationCount == 0)
    {
        FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
        MutexLock activeLock(globals.activeDistributorLock);
        auto& active = globals.activeDistributors;
        // Searched from the end: the distributors registered last tend to be the first to go.
        for (size_t i = active.size(); i-- > 0;)
        {
            if (active[i].Get() == this)
            {
                AddInternalReferences(-1);
                activeEntry = std::move(active[i]);
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    return activeEntry;
}

void LNotificationDistributor::ReleaseRegistrationReferences(int32_t removals) const
{
    for (int32_t i = 0; i < removals; ++i)
    {
        AddInternalReferences(-1);
        Release();
    }
}

int32_t LNotificationDistributor::UnregisterKeeping(LNotificationClient* client, const char16_t* id,
                                                    RemovedRecords& removed)
{
    RCPtr<LNotificationDistributor> activeEntry;
    {
        std::lock_guard lock(mLock);
        Pool* pool = FindPoolLocked(id);
        if (pool == nullptr || !pool->RemoveClientKeeping(client, removed))
            return S_FALSE;
        activeEntry = CountRemovalsLocked(1);
    }
    activeEntry.Reset();
    ReleaseRegistrationReferences(1);
    return S_OK;
}

int32_t LNotificationDistributor::UnregisterAllKeeping(LNotificationClient* client, RemovedRecords& removed)
{
    int32_t removals = 0;
    RCPtr<LNotificationDistributor> activeEntry;
    {
        std::lock_guard lock(mLock);
        for (size_t i = mClientPools.size(); i-- > 0;)
        {
            if (mClientPools[i]->RemoveClientKeeping(client, removed))
                ++removals;
        }
        activeEntry = CountRemovalsLocked(removals);
    }
    activeEntry.Reset();
    ReleaseRegistrationReferences(removals);
    return removals;
}

int32_t LNotificationDistributor::Unregister(const RCPtr<LNotificationClient>& client, const char16_t* name)
{
    if (!client || name == nullptr || name[0] == 0)
        return E_INVALIDARG;
    RemovedRecords removed;
    return UnregisterKeeping(client.Get(), InternNID(name), removed);
}

int32_t LNotificationDistributor::UnregisterAll(const RCPtr<LNotificationClient>& client)
{
    if (!client)
        return E_INVALIDARG;
    RemovedRecords removed;
    return UnregisterAllKeeping(client.Get(), removed);
}

bool LNotificationDistributor::IsRegistered(const RCPtr<LNotificationClient>& client) const
{
    std::lock_guard lock(mLock);
    for (size_t i = mClientPools.size(); i-- > 0;)
    {
        if (mClientPools[i]->FindClient(client) >= 0)
            return true;
    }
    return false;
}

int32_t LNotificationDistributor::GetClientFlags(const RCPtr<LNotificationClient>& client,
                                                 const char16_t* name, int32_t& flags) const
{
    return GetClientFlags(client.Get(), name, flags);
}

int32_t LNotificationDistributor::GetClientFlags(const LNotificationClient* client, const char16_t* name,
                                                 int32_t& flags) const
{
    const char16_t* id = InternNID(name);
    if (id == nullptr)
        return E_FAIL;
    std::lock_guard lock(mLock);
    Pool* pool = FindPoolLocked(id);
    if (pool == nullptr)
        return E_FAIL;
    std::lock_guard poolLock(pool->mLock);
    const int32_t index = pool->FindClientLocked(client);
    if (index < 0)
        return E_FAIL;
    flags = pool->mRecords->GetRecords()[index]->GetFlags();
    return S_OK;
}

void LNotificationDistributor::RecordLatestForPost(const RCPtr<LNotification>& notification,
                                                   std::vector<RCPtr<LNotification>>& released)
{
    if (!mHasCoalescingClients.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(mLock);
    if (Pool* pool = FindPoolLocked(notification->GetId()))
        pool->RecordLatestKeeping(notification, released);
}

RCPtr<Pool> LNotificationDistributor::FindClientPool(const char16_t* id) const
{
    std::lock_guard lock(mLock);
    return RCPtr<Pool>(FindPoolLocked(id));
}

int32_t LNotificationDistributor::Distribute(const RCPtr<LNotification>& notification)
{
    if (!notification)
        return E_INVALIDARG;
    Pool* pool;
    ConstRCPtr<Pool::RecordList> snapshot;
    RCPtr<LNotificationDistributor> self;
    {
        std::lock_guard lock(mLock);
        pool = FindPoolLocked(notification->GetId());
        if (pool == nullptr)
            return S_FALSE;
        std::lock_guard poolLock(pool->mLock);
        snapshot = pool->mRecords;
        // Without a record nobody is called, and this distributor is not referenced as the sender: it
        // may be distributing while nothing holds it yet. With records, their registrations hold it
        // (and its pools, which are never removed), so the reference is taken before the lock is left:
        // a last unregistration racing in right after could otherwise free it under the walk.
        if (snapshot->GetRecords().empty())
            return S_FALSE;
        self = RCPtr<LNotificationDistributor>(this);
    }
    Pool::DispatchRecords(*snapshot, self, notification, *pool);
    return S_OK;
}

LNotificationDistributor::BatchState::BatchState() = default;

LNotificationDistributor::BatchState::~BatchState() = default;

void LNotificationDistributor::DistributeInBatch(const RCPtr<LNotificationDistributor>& self,
                                                 const RCPtr<LNotification>& notification, BatchState& state)
{
    // The pump distributes run after run of one id: the pool and its list seen last are taken again
    // without the two locks and the reference changes of a full Distribute. A list replaced since (a
    // registration or removal, on any thread that synchronised with this one) shows in the count.
    Pool* pool = state.mPool;
    if (pool == nullptr || pool->GetId() != notification->GetId() ||
        pool->mGeneration.load(std::memory_order_acquire) != state.mGeneration)
    {
        pool = nullptr;
        state.mPool = nullptr;
        state.mRecords.Reset();
        std::lock_guard lock(mLock);
        pool = FindPoolLocked(notification->GetId());
        if (pool == nullptr)
            return;
        std::lock_guard poolLock(pool->mLock);
        state.mPool = pool;
        state.mRecords = pool->mRecords;
        state.mGeneration = pool->mGeneration.load(std::memory_order_relaxed);
    }
    const auto& records = static_cast<const Pool::RecordList&>(*state.mRecords);
    if (records.GetRecords().empty())
        return;
    // The self reference of Distribute is the pump's, held for the whole batch.
    Pool::DispatchRecords(records, self, notification, *pool);
    // A list replaced during the walk is let go now, as a full Distribute lets its snapshot go.
    if (pool->mGeneration.load(std::memory_order_acquire) != state.mGeneration)
    {
        state.mPool = nullptr;
        state.mRecords.Reset();
    }
}

int32_t LNotificationDistributor::DetachAllClients()
{
    struct Registration
    {
        RCPtr<LNotificationClient> client;
        const char16_t* id;
    };
    std::vector<Registration> registrations;
    RCPtr<LNotificationDistributor> self;
    {
        std::lock_guard lock(mLock);
        for (size_t p = mClientPools.size(); p-- > 0;)
        {
            Pool& pool = *mClientPools[p];
            std::lock_guard poolLock(pool.mLock);
            const auto& records = pool.mRecords->GetRecords();
            for (size_t r = records.size(); r-- > 0;)
                registrations.push_back({records[r]->GetClient(), pool.GetId()});
        }
        // The registrations hold this distributor, so it can be referenced, and it is referenced while
        // they still do: a racing last unregistration cannot free it before the walk below.
        if (registrations.empty())
            return S_OK;
        self = RCPtr<LNotificationDistributor>(this);
    }
    // The clients are asked without any lock held: their Unsubscribe (a control's clears its handler
    // tables too) comes back here to unregister.
    for (const Registration& registration : registrations)
        registration.client->Unsubscribe(self, registration.id);
    return S_OK;
}

int32_t LNotificationDistributor::GetRegistrationCount() const
{
    std::lock_guard lock(mLock);
    return mRegistrationCount;
}

} // namespace Orb
