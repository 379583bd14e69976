/*
 * Turns a pressed key into the notification bound to it and hands that notification to the
 * receiver given at construction.
 */
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Notification/LNotificationReceiver.h"

namespace Orb
{

LGlobalHotKeyManager::LGlobalHotKeyManager(const RCPtr<LNotificationReceiver>& receiver) : mReceiver(receiver)
{
}

LGlobalHotKeyManager::~LGlobalHotKeyManager() = default;

int32_t LGlobalHotKeyManager::OnKey(const KeyCode& key)
{
    // An empty name is read as no binding, so no notification is made.
    const WString name = mBindings.FindNotification(key);
    if (name.IsEmpty())
        return 1;
    RCPtr<LNotification> notification = LNotification::Create(name.GetData());
    // Without a receiver the notification is made and dropped, yet 0 is still returned.
    if (mReceiver)
        mReceiver->ReceiveNotification(nullptr, notification);
    return 0;
}

KeyCode LGlobalHotKeyManager::GetFirstKeyCode(const WString& notificationName) const
{
    const Array<KeyCode> keys = mBindings.GetKeyCodes(notificationName);
    return keys.GetCount() > 0 ? keys.GetAt(0) : KeyCode::NoKey();
}

} // namespace Orb
