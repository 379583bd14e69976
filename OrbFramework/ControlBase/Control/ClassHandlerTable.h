// One level of a control class's own handler table: an arriving notification is offered to the table
// of the most-derived class first and goes on to its base class only while no entry of a table took
// it. The control and the table are held for the call, since a handler may drop the last outside
// reference to either.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Notification/NotificationHandler.h"

namespace Orb
{

// The handler's answer, or 0 when there is no table or no entry for the notification.
template <class T>
int32_t HandleWithClassTable(LControl& control, const RCPtr<LNotificationHandler<T>>& table,
                             const RCPtr<LNotificationDistributor>& sender,
                             const RCPtr<LNotification>& notification)
{
    if (!table)
        return 0;
    const RCPtr<LNotificationHandler<T>> held = table;
    const RCPtr<LControl> hold(&control);
    return held->HandleNotification(sender, notification);
}

} // namespace Orb
