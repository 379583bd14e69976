// A receiver that subscribes to distributors, one notification id at a time. Each registration is held
// by the distributor as a counted reference that the client counts as internal, so a client whose
// outside references are all gone unsubscribes from everything and is destroyed.
//
// Subscribing and unsubscribing may happen on any thread; a client lock keeps the subscription count
// and the distributor list in step with the registrations. It is never held while a notification is
// delivered.
#pragma once

#include "OrbFramework/Notification/LNotificationReceiver.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <cstdint>
#include <vector>

namespace Orb
{

class LNotificationClient : public LNotificationReceiver
{
public:
    LNotificationClient() = default;
    LNotificationClient(const LNotificationClient&) = delete;
    LNotificationClient& operator=(const LNotificationClient&) = delete;

    // Registers this client at the distributor for the name's id with the flags (bit 0: coalescing,
    // only the latest posted notification of the id is delivered). Returns the id, or null when the
    // distributor is null or the name empty (nothing is registered then).
    const char16_t* Subscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name,
                              int32_t flags = 0);
    // 0 when a registration was removed; 1 when this client holds no subscription at all or was not
    // registered there for the name; E_INVALIDARG for a null distributor, a null name or an empty name.
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;
    // Removes every registration; returns how many.
    int32_t UnsubscribeAll();

    // Does nothing: derived classes route notifications through their handler tables.
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    // Unsubscribes from everything; 0 when that left no internal reference and only the caller's
    // reference, else E_FAIL.
    int32_t ReleaseInternalReferences() override;

    int32_t GetSubscriptionCount() const;
    // Distributors where this client holds at least one registration.
    uint32_t GetDistributorCount() const;

private:
    mutable Mutex mClientLock;
    int32_t mSubscriptionCount = 0;
    // Plain pointers, each distributor once; the registrations keep them alive.
    std::vector<LNotificationDistributor*> mDistributors;
};

} // namespace Orb
