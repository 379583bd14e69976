// A set of key bindings together with the receiver to which a bound key's notification is delivered:
// the application's (bound to the application centre) and each root window's (bound to its queue).
#pragma once

#include "OrbFramework/System/Keys/HotKeyMap.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class LNotificationReceiver;

class LGlobalHotKeyManager : public virtual LRefCountedObject
{
public:
    // receiver may be null: bound keys are then swallowed.
    explicit LGlobalHotKeyManager(const RCPtr<LNotificationReceiver>& receiver);
    ~LGlobalHotKeyManager() override;

    // 0 when the key is bound and its notification went to the receiver (or was swallowed without
    // one), 1 when the key is not bound.
    int32_t OnKey(const KeyCode& key);
    int32_t LoadFromStringTable(const ConstRCPtr<LStringTable>& table, const WString& prefix)
    {
        return mBindings.LoadFromStringTable(table, prefix);
    }
    bool HasHotKey(const WString& notificationName) const { return mBindings.HasHotKey(notificationName); }
    // The first key bound to the notification, or the "no key" code.
    KeyCode GetFirstKeyCode(const WString& notificationName) const;

    HotKeyMap& GetBindings() { return mBindings; }
    const HotKeyMap& GetBindings() const { return mBindings; }

private:
    HotKeyMap mBindings;
    RCPtr<LNotificationReceiver> mReceiver;
};

} // namespace Orb
