// A notification centre: a named distributor with its own queue, whose distributor is the centre
// itself. Clients subscribe to the centre; notifications posted into it are distributed to them when
// the UI thread pumps the centres (LNotificationCenterManager).
#pragma once

#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Notification/LNotificationQueue.h"

namespace Orb
{

class LNotificationCenter : public LNotificationDistributor, public LNotificationQueue
{
public:
    explicit LNotificationCenter(const WString& name);

    const WString& GetName() const { return mName; }

    // When only internal references are left: asks every client to leave, shuts the queue down (which
    // drops the centre's reference to itself); 0 when nothing but the caller's reference remains, else
    // E_FAIL.
    int32_t ReleaseInternalReferences() override;

protected:
    ~LNotificationCenter() override;

private:
    const WString mName;
};

} // namespace Orb
