// Anything that notifications can be handed to: a client of distributors, or a queue's posting
// receiver. DeliverNotification hands one over directly, without a distributor.
#pragma once

#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LNotificationDistributor;

class LNotificationReceiver : public virtual LRefCountedObject
{
public:
    // sender: the distributor that delivers, null when the notification was handed over directly.
    // Distributors do not look at the result.
    virtual int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                        const RCPtr<LNotification>& notification) = 0;
    // Asked of a client by a distributor that wants it to drop its registration there for the name.
    virtual int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) = 0;
};

// Creates a notification and, when both it and the receiver exist, hands it to the receiver with a null
// sender, so that it reaches the receiver's direct handlers.
void DeliverNotification(const RCPtr<LNotificationReceiver>& receiver, const char16_t* name,
                         const ConstRCPtr<LRefCountedObject>& parameter = nullptr);

} // namespace Orb
