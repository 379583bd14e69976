// The process-wide list of notification centres: finds or creates a centre by name and pumps them all
// from the UI thread's idle processing. GetApplicationNotificationCenter gives the centre for
// application-wide traffic ("application").
#pragma once

#include "OrbFramework/Notification/LNotificationCenter.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <memory>
#include <vector>

namespace Orb
{

class LNotificationCenterManager : public virtual LRefCountedObject
{
public:
    LNotificationCenterManager() = default;
    LNotificationCenterManager(const LNotificationCenterManager&) = delete;
    LNotificationCenterManager& operator=(const LNotificationCenterManager&) = delete;

    // The singleton, created on the first call (also after ReleaseInstance).
    static RCPtr<LNotificationCenterManager> GetInstance();
    // Lets the singleton go (the application's end): each centre that nobody else holds detaches its
    // clients, shuts its queue down and is destroyed.
    static void ReleaseInstance();

    // The centre whose name shares the given string's storage or equals its text (case-sensitive), or
    // null.
    RCPtr<LNotificationCenter> FindCenter(const WString& name) const;
    // Null for an empty name; otherwise the centre of that name, created and appended when missing.
    RCPtr<LNotificationCenter> GetCenter(const WString& name);
    // Process on every centre's queue, from the last centre to the first; true when any queue still
    // holds notifications afterwards.
    bool ProcessAllCenters(bool sendIdle);
    // The factory GetCenter uses.
    virtual RCPtr<LNotificationCenter> CreateCenter(const WString& name);

    uint32_t GetCenterCount() const;

protected:
    ~LNotificationCenterManager() override;

private:
    RCPtr<LNotificationCenter> FindCenterLocked(const WString& name) const;

    using CenterList = std::vector<RCPtr<LNotificationCenter>>;

    // Workers look centres up while the UI thread may add one. The list is never changed in place: a
    // centre added replaces it with a longer copy, so that a pump's snapshot is one reference.
    mutable Mutex mLock;
    std::shared_ptr<const CenterList> mCenters = std::make_shared<const CenterList>();
};

// The centre named "application", found in or added to the manager's list; a new reference.
RCPtr<LNotificationCenter> GetApplicationNotificationCenter();

} // namespace Orb
