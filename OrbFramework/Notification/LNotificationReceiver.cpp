/*
 * Creates a notification and hands it straight to a receiver with a null sender, bypassing any
 * distributor.
 */
#include "OrbFramework/Notification/LNotificationReceiver.h"

#include "OrbFramework/Notification/LNotificationDistributor.h"

namespace Orb
{

void DeliverNotification(const RCPtr<LNotificationReceiver>& receiver, const char16_t* name,
                         const ConstRCPtr<LRefCountedObject>& parameter)
{
    if (!receiver)
        return;
    // When creation yields no notification, nothing is delivered and the receiver is not called.
    const RCPtr<LNotification> notification = LNotification::Create(name, parameter);
    if (notification)
        receiver->ReceiveNotification(nullptr, notification);
}

} // namespace Orb
