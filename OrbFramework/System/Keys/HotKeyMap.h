// Key bindings: which notification a key combination stands for. Loaded from string-table entries whose
// ID is a prefix, a point and a notification id, and whose text is a key combination
// ("GHK_WIN.NID_EDIT_COPY_REQ" = "Ctrl+VKEY_C"). A key is bound to at most one notification.
#pragma once

#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <map>

namespace Orb
{

class LStringTable;

class HotKeyMap
{
public:
    // Binds every entry of the table whose ID begins with prefix + ".": the notification is the part of
    // the ID after its last ".", the key the entry's text (KeyCombinationFromString). Entries that
    // cannot be bound (a key bound already, no key, an empty id) are skipped. 0, or E_INVALIDARG
    // without a table.
    int32_t LoadFromStringTable(const ConstRCPtr<LStringTable>& table, const WString& prefix);
    // Binds the key to the notification: 0; E_INVALIDARG when an equal key is bound already (the first
    // binding wins), for an empty name or for the "no key" code.
    int32_t Bind(const KeyCode& key, const WString& notificationName);
    // The name of the notification of the binding that matches the key (KeyCode::MatchesKey); empty when
    // none does.
    WString FindNotification(const KeyCode& key) const;
    // A copy of the keys bound to the notification, in binding order; empty for an empty or unbound name.
    Array<KeyCode> GetKeyCodes(const WString& notificationName) const;
    // true when the name is not empty and at least one key is bound to it.
    bool HasHotKey(const WString& notificationName) const;
    // Removes every binding.
    void Clear() { mBindings.clear(); }
    bool IsEmpty() const { return mBindings.empty(); }

private:
    // By interned notification id.
    std::map<const char16_t*, Array<KeyCode>> mBindings;
};

} // namespace Orb
