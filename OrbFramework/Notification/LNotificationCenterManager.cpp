/*
 * Keeps one process-wide centre manager in the framework globals, created on demand under the
 * globals' lock, and the named centres it finds or creates. The centre list is copy-on-write
 * behind a shared pointer: GetCenter swaps in a grown copy under mLock, while ProcessAllCenters
 * copies the pointer as a snapshot and pumps each centre without holding the lock.
 */
#include "OrbFramework/Notification/LNotificationCenterManager.h"

#include "OrbFramework/Globals/FrameworkGlobals_p.h"

#include <utility>

namespace Orb
{

LNotificationCenterManager::~LNotificationCenterManager() = default;

RCPtr<LNotificationCenterManager> LNotificationCenterManager::GetInstance()
{
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    // Creation happens under the lock, so racing first callers all get the same instance.
    MutexLock lock(globals.centerManagerLock);
    if (!globals.centerManager)
        globals.centerManager = RCPtr<LNotificationCenterManager>(new LNotificationCenterManager());
    return globals.centerManager;
}

void LNotificationCenterManager::ReleaseInstance()
{
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    RCPtr<LNotificationCenterManager> released;
    {
        MutexLock lock(globals.centerManagerLock);
        released = std::move(globals.centerManager);
    }
    // Let go outside the lock: the centres' clients may ask for the manager while they leave.
}

// The caller holds mLock; a linear scan returns the first matching centre.
RCPtr<LNotificationCenter> LNotificationCenterManager::FindCenterLocked(const WString& name) const
{
    for (const RCPtr<LNotificationCenter>& center : *mCenters)
    {
        // Equality tests shared storage first, then the text.
        if (center->GetName() == name)
            return center;
    }
    return nullptr;
}

RCPtr<LNotificationCenter> LNotificationCenterManager::FindCenter(const WString& name) const
{
    MutexLock lock(mLock);
    return FindCenterLocked(name);
}

RCPtr<LNotificationCenter> LNotificationCenterManager::GetCenter(const WString& name)
{
    // Checked before locking: an empty name never creates or finds a centre.
    if (name.IsEmpty())
        return nullptr;
    MutexLock lock(mLock);
    if (RCPtr<LNotificationCenter> found = FindCenterLocked(name))
        return found;
    // The virtual factory runs with mLock held; a null result leaves the list unchanged.
    RCPtr<LNotificationCenter> made = CreateCenter(name);
    if (made)
    {
        // Copying instead of appending keeps any pump's snapshot of the old list valid.
        auto grown = std::make_shared<CenterList>(*mCenters);
        grown->push_back(made);
        mCenters = std::move(grown);
    }
    return made;
}

RCPtr<LNotificationCenter> LNotificationCenterManager::CreateCenter(const WString& name)
{
    return RCPtr<LNotificationCenter>(new LNotificationCenter(name));
}

bool LNotificationCenterManager::ProcessAllCenters(bool sendIdle)
{
    // A snapshot: handlers may create centres while the pump runs.
    std::shared_ptr<const CenterList> centers;
    {
        MutexLock lock(mLock);
        centers = mCenters;
    }
    bool remaining = false;
    // Counting down with i-- > 0 also handles an empty list.
    for (size_t i = centers->size(); i-- > 0;)
    {
        // Every centre is processed, even after one has reported work left.
        if ((*centers)[i]->Process(sendIdle))
            remaining = true;
    }
    return remaining;
}

uint32_t LNotificationCenterManager::GetCenterCount() const
{
    MutexLock lock(mLock);
    return static_cast<uint32_t>(mCenters->size());
}

RCPtr<LNotificationCenter> GetApplicationNotificationCenter()
{
    return LNotificationCenterManager::GetInstance()->GetCenter(GetApplicationCenterName());
}

} // namespace Orb
