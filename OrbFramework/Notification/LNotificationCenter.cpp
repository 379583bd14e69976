#include "OrbFramework/Notification/LNotificationCenter.h"

namespace Orb
{

LNotificationCenter::LNotificationCenter(const WString& name) : mName(name)
{
    // The queue part already holds a reference through its posting receiver, so the centre can refer to
    // itself here; that reference is internal.
    AttachSelfAsDistributor(this);
}

LNotificationCenter::~LNotificationCenter() = default;

int32_t LNotificationCenter::ReleaseInternalReferences()
{
    DetachAllClients();
    Shutdown();
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

} // namespace Orb
