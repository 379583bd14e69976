#include "OrbFramework/Notification/LNotificationClient.h"

#include "OrbFramework/Notification/LNotificationDistributor.h"

#include <algorithm>

namespace Orb
{

const char16_t* LNotificationClient::Subscribe(const RCPtr<LNotificationDistributor>& distributor,
                                               const char16_t* name, int32_t flags)
{
    if (!distributor)
        return nullptr;
    const char16_t* id = InternNID(name);
    if (id == nullptr)
        return nullptr;
    RCPtr<LNotificationClient> self(this);
    MutexLock lock(mClientLock);
    const int32_t result = distributor->Register(self, id, flags);
    if (result == S_OK)
    {
        // Let go before the new record's reference counts as internal, while that record still holds this
        // client: a client that no smart pointer holds yet (one subscribing from its constructor) must not
        // find only internal references left and take itself apart.
        self = nullptr;
        // The new record holds a reference on this client that must not keep it alive.
        AddInternalReferences(1);
        ++mSubscriptionCount;
    }
    if ((result == S_OK || result == S_FALSE) &&
        std::find(mDistributors.begin(), mDistributors.end(), distributor.Get()) == mDistributors.end())
        mDistributors.push_back(distributor.Get());
    return id;
}

int32_t LNotificationClient::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor,
                                         const char16_t* name)
{
    {
        MutexLock lock(mClientLock);
        if (mSubscriptionCount == 0)
            return S_FALSE;
    }
    if (!distributor || name == nullptr || name[0] == 0)
        return E_INVALIDARG;
    // Held for the whole call: the removed record's reference may be the last one but this.
    const RCPtr<LNotificationClient> self(this);
    LNotificationDistributor::RemovedRecords removed;
    int32_t result;
    {
        MutexLock lock(mClientLock);
        result = distributor->UnregisterKeeping(this, InternNID(name), removed);
        if (result == S_OK)
        {
            // Uncounted before the record lets its reference go (below, outside the lock).
            AddInternalReferences(-1);
            --mSubscriptionCount;
            if (!distributor->IsRegistered(self))
                std::erase(mDistributors, distributor.Get());
        }
    }
    removed.clear();
    return result;
}

int32_t LNotificationClient::UnsubscribeAll()
{
    {
        // Checked first: without subscriptions nothing holds this client on their behalf, and it may be
        // unreferenced (for example in a destructor).
        MutexLock lock(mClientLock);
        if (mSubscriptionCount < 1)
            return 0;
    }
    const RCPtr<LNotificationClient> self(this);
    std::vector<RCPtr<LNotificationDistributor>> distributors;
    LNotificationDistributor::RemovedRecords removed;
    int32_t removals = 0;
    {
        MutexLock lock(mClientLock);
        if (mSubscriptionCount < 1)
            return 0;
        AddInternalReferences(-mSubscriptionCount);
        // Referenced while they are worked on: the registrations that held them are going.
        distributors.reserve(mDistributors.size());
        for (LNotificationDistributor* distributor : mDistributors)
            distributors.emplace_back(distributor);
        for (size_t i = distributors.size(); i-- > 0;)
            removals += distributors[i]->UnregisterAllKeeping(this, removed);
        mDistributors.clear();
        mSubscriptionCount = 0;
    }
    // Outside the lock: these releases may destroy the records, and distributors that only this client
    // kept alive.
    removed.clear();
    while (!distributors.empty())
        distributors.pop_back();
    return removals;
}

int32_t LNotificationClient::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                                 const RCPtr<LNotification>& notification)
{
    return S_OK;
}

int32_t LNotificationClient::ReleaseInternalReferences()
{
    UnsubscribeAll();
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

int32_t LNotificationClient::GetSubscriptionCount() const
{
    MutexLock lock(mClientLock);
    return mSubscriptionCount;
}

uint32_t LNotificationClient::GetDistributorCount() const
{
    MutexLock lock(mClientLock);
    return static_cast<uint32_t>(mDistributors.size());
}

} // namespace Orb
