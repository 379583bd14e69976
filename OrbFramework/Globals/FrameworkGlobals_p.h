// The storage of the framework's process-wide objects, for the framework code that owns them (the
// notification machinery). Everyone else goes through FrameworkGlobals.h.
#pragma once

#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Utilities/Storage/StringArray.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <atomic>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orb
{

class LNotification;
class LNotificationDistributor;
class LNotificationCenterManager;

// Members in the order of construction; nothing here is ever destroyed (see FrameworkGlobals.h).
struct FrameworkGlobalsStorage
{
    FrameworkGlobalsStorage();

    // The id-table lock: the interned notification names.
    Mutex nidTableLock;
    // Interned names, only ever appended, so the address of an entry's characters is its id for the
    // life of the process. The two indexes find an entry by address and by text without a scan.
    StringArrayT<char16_t, char> nidTable;
    // The indexes are read under nidIndexLock shared, so that threads looking up names already
    // interned (every notification made) do not queue behind one another; they change only under the
    // id-table lock and nidIndexLock exclusive, in that order.
    std::shared_mutex nidIndexLock;
    std::unordered_map<const char16_t*, uint32_t> nidIndexByAddress;
    std::unordered_map<std::u16string_view, uint32_t> nidIndexByText;
    // Free notifications, used as a stack: the one put back last is reused first. The pool has a lock
    // of its own, apart from the id table's, so that making and recycling notifications on several
    // threads do not queue behind the interning of names.
    Mutex notificationPoolLock;
    std::vector<RCPtr<LNotification>> notificationPool;
    std::atomic<bool> notificationPoolingEnabled{false};

    WString cursorNames[static_cast<int>(UICursorName::Count)];

    Mutex queueLock;
    WString applicationCenterName;

    // Every distributor that holds at least one registration, once; its entry is an internal reference.
    // Distributors register on any thread, so the list has a lock of its own.
    Mutex activeDistributorLock;
    std::vector<RCPtr<LNotificationDistributor>> activeDistributors;

    WString wordSeparator;
    WString lineSeparator;

    // The notification-centre manager singleton, made by its first GetInstance.
    Mutex centerManagerLock;
    RCPtr<LNotificationCenterManager> centerManager;
};

FrameworkGlobalsStorage& GetFrameworkGlobals();

} // namespace Orb
