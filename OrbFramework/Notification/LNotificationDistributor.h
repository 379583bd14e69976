// A distributor announces notifications to the clients registered with it, one client pool per id.
// Distribute calls every client registered for the notification's id on the calling thread, the one
// registered last first, before it returns.
//
// Registrations, unregistrations, posts into queues and distributions may come from different threads
// (the engine worker posts into the "application" centre while the UI thread subscribes there). The
// distributor and each pool have a lock that guards their lists and is never held while a client
// runs: a distribution walks a snapshot of the pool's records, skipping records removed meanwhile.
#pragma once

#include "OrbFramework/Notification/LNotificationReceiver.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Orb
{

class LNotificationClient;

class LNotificationDistributor : public virtual LRefCountedObject
{
public:
    class LNotificationRegisteredClientInfo;
    class LNotificationClientPool;

    LNotificationDistributor() = default;
    LNotificationDistributor(const LNotificationDistributor&) = delete;
    LNotificationDistributor& operator=(const LNotificationDistributor&) = delete;

    // 0 for a new registration; 1 when the client was registered for the id already (its flags are
    // replaced) or the name is empty; E_INVALIDARG for a null client.
    int32_t Register(const RCPtr<LNotificationClient>& client, const char16_t* name, int32_t flags);
    // 0 removed; 1 when no pool exists for the id or the client is not in it; E_INVALIDARG for a null
    // client or an empty name. The client's own counts are the client's business (its Unsubscribe).
    int32_t Unregister(const RCPtr<LNotificationClient>& client, const char16_t* name);
    // The number of registrations of the client removed; E_INVALIDARG for a null client.
    int32_t UnregisterAll(const RCPtr<LNotificationClient>& client);
    // True when the client is registered here for any id.
    bool IsRegistered(const RCPtr<LNotificationClient>& client) const;
    // 0 and the record's flags; E_FAIL when the name is empty, no pool exists for the id or the client is
    // not registered for it.
    int32_t GetClientFlags(const RCPtr<LNotificationClient>& client, const char16_t* name,
                           int32_t& flags) const;
    // The same for a client known by address only (a handler table asking for its owner).
    int32_t GetClientFlags(const LNotificationClient* client, const char16_t* name, int32_t& flags) const;
    // The pool of the id (compared by address), or null.
    RCPtr<LNotificationClientPool> FindClientPool(const char16_t* id) const;
    // E_INVALIDARG for null; 1 when no pool exists for its id or the pool has no record; else 0.
    int32_t Distribute(const RCPtr<LNotification>& notification);
    // Asks every registered client, through its Unsubscribe, to leave; returns 0.
    int32_t DetachAllClients();

    // (client, id) registrations held by all pools.
    int32_t GetRegistrationCount() const;

protected:
    ~LNotificationDistributor() override;

private:
    friend class LNotificationClient;
    friend class LNotificationQueue;
    using RemovedRecords = std::vector<RCPtr<LNotificationRegisteredClientInfo>>;

    // What a queue's pump keeps from one notification of its batch to the next: the pool it last
    // distributed through and that pool's record list, valid while the pool has not replaced it.
    class BatchState
    {
    public:
        BatchState();
        ~BatchState();
        BatchState(const BatchState&) = delete;
        BatchState& operator=(const BatchState&) = delete;

    private:
        friend class LNotificationDistributor;
        LNotificationClientPool* mPool = nullptr;
        ConstRCPtr<LRefCountedObject> mRecords;
        uint32_t mGeneration = 0;
    };

    // The queue's pump, which holds this distributor (self) for its whole batch: Distribute without a
    // reference or a lock of its own while the pool's records stay the ones the batch saw last.
    void DistributeInBatch(const RCPtr<LNotificationDistributor>& self,
                           const RCPtr<LNotification>& notification, BatchState& state);

    // The queue's Post: makes the notification the latest of the id's coalescing records; the
    // notifications it replaces go to released, to be let go outside every lock.
    void RecordLatestForPost(const RCPtr<LNotification>& notification,
                             std::vector<RCPtr<LNotification>>& released);

    LNotificationClientPool* FindPoolLocked(const char16_t* id) const;
    // The work of Unregister and UnregisterAll without releasing what was removed: the client's
    // Unsubscribe uncounts its internal references before the records let them go.
    int32_t UnregisterKeeping(LNotificationClient* client, const char16_t* id, RemovedRecords& removed);
    int32_t UnregisterAllKeeping(LNotificationClient* client, RemovedRecords& removed);
    // Bookkeeping of removals made under the lock; returns the active-list entry to release, if the
    // last registration went.
    RCPtr<LNotificationDistributor> CountRemovalsLocked(int32_t removals);
    // Gives back the references that removed registrations held on this distributor. Last use of this.
    void ReleaseRegistrationReferences(int32_t removals) const;

    mutable std::mutex mLock;
    // One pool per id that ever had a registration, in order of first registration; never removed.
    std::vector<RCPtr<LNotificationClientPool>> mClientPools;
    int32_t mRegistrationCount = 0;
    // Set by the first coalescing registration, never cleared: until then a post has no records to mark.
    std::atomic<bool> mHasCoalescingClients{false};
};

// One client's registration for one id.
class LNotificationDistributor::LNotificationRegisteredClientInfo : public LRefCountedObject
{
public:
    LNotificationRegisteredClientInfo(const RCPtr<LNotificationClient>& client, int32_t flags);
    ~LNotificationRegisteredClientInfo() override;

    const RCPtr<LNotificationClient>& GetClient() const { return mClient; }
    int32_t GetFlags() const { return mFlags.load(std::memory_order_relaxed); }
    bool IsCoalescing() const { return (GetFlags() & 1) != 0; }
    // False once the record has been removed from its pool (a distribution in progress skips it).
    bool IsRegistered() const { return !mRemoved.load(std::memory_order_acquire); }

private:
    friend class LNotificationClientPool;

    const RCPtr<LNotificationClient> mClient;
    // The latest notification of the id posted for this client (coalescing clients only); guarded by
    // the pool's lock.
    RCPtr<LNotification> mLatest;
    std::atomic<int32_t> mFlags;
    std::atomic<bool> mRemoved{false};
};

// The clients registered at one distributor for one id, in order of registration.
class LNotificationDistributor::LNotificationClientPool : public LRefCountedObject
{
public:
    explicit LNotificationClientPool(const char16_t* id);
    ~LNotificationClientPool() override;

    // 0, or E_INVALIDARG for a null client. A client registered already gets the new flags.
    int32_t AddClient(const RCPtr<LNotificationClient>& client, int32_t flags);
    // 0 removed, 1 not found.
    int32_t RemoveClient(const RCPtr<LNotificationClient>& client);
    // The client's index, or -1.
    int32_t FindClient(const RCPtr<LNotificationClient>& client) const;
    // Calls every registered client, last registered first; 0, or 1 when there is no record. Clients
    // that register meanwhile are not called by this walk; clients removed meanwhile are skipped; a
    // coalescing client is called only with the notification a queue recorded as its latest, once.
    int32_t Dispatch(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>& notification);
    // Delivers to the record at index alone; returns the current index afterwards (lowered when a
    // record below was removed during the call), or the index given when the record was skipped or
    // does not exist. For code that offers a notification to clients one at a time.
    int32_t DispatchToClient(const RCPtr<LNotificationDistributor>& sender, int32_t index,
                             const RCPtr<LNotification>& notification);

    const char16_t* GetId() const { return mId; }
    // The OR of the flags registered so far (not lowered when a record goes).
    int32_t GetCombinedFlags() const { return mCombinedFlags.load(std::memory_order_acquire); }
    int32_t GetClientCount() const;
    // The client of the record at index (registration order), null beyond the records; for code that
    // orders the clients before offering them a notification one at a time.
    RCPtr<LNotificationClient> GetClientAt(int32_t index) const;
    // Makes the notification the latest of every coalescing record (the queue's Post).
    void RecordLatest(const RCPtr<LNotification>& notification);

private:
    friend class LNotificationDistributor;
    class RecordList;

    int32_t FindClientLocked(const LNotificationClient* client) const;
    // The walk of Dispatch over a list taken earlier.
    static void DispatchRecords(const RecordList& records, const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification, LNotificationClientPool& pool);
    void RecordLatestKeeping(const RCPtr<LNotification>& notification,
                             std::vector<RCPtr<LNotification>>& released);
    // Removes the client's record into removed (released by the caller, outside every lock).
    bool RemoveClientKeeping(const LNotificationClient* client,
                             std::vector<RCPtr<LNotificationRegisteredClientInfo>>& removed);
    // Consumes the coalescing mark: true when the notification is the record's latest (now cleared).
    bool TakeLatest(LNotificationRegisteredClientInfo& record, const LNotification* notification,
                    RCPtr<LNotification>& released);

    // Installs a new record list (under the lock) and counts the replacement.
    void ReplaceRecordsLocked(ConstRCPtr<RecordList>& replaced, RecordList* records);

    mutable std::mutex mLock;
    std::atomic<int32_t> mCombinedFlags{0};
    const char16_t* const mId;
    // Replaced, never changed in place, so that a distribution can walk the list it started with.
    ConstRCPtr<RecordList> mRecords;
    // Counts the replacements of mRecords (changed under the lock): a pump that still holds the list of
    // the count it read knows it current without taking the lock.
    std::atomic<uint32_t> mGeneration{0};
    int32_t mCurrentIndex = 0;
};

} // namespace Orb
