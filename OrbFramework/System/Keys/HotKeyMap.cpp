/*
 * Keeps key bindings in a map from interned notification id to the keys bound to it. Loading from
 * a string table goes through Bind, so table entries and bindings made in code follow the same
 * rule: no two bound keys are equal under KeyCode::IsEqual. Lookups by key scan every binding with
 * KeyCode::MatchesKey.
 */
#include "OrbFramework/System/Keys/HotKeyMap.h"

#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/System/Keys/KeyNames.h"

namespace Orb
{

int32_t HotKeyMap::LoadFromStringTable(const ConstRCPtr<LStringTable>& table, const WString& prefix)
{
    if (!table)
        return E_INVALIDARG;
    Array<StringPair> entries;
    table->GetStringsWithPrefix(prefix + u".", entries);
    for (uint32_t i = 0; i < entries.GetCount(); ++i)
    {
        const StringPair& entry = entries.GetAt(i);
        // Takes the text after the last '.', so an ID whose prefix itself holds points, such as
        // "A.B.NID_X", still gives "NID_X".
        const WString name = entry.first.SubString(entry.first.ReverseFind(u'.') + 1);
        const KeyCode key = KeyCombinationFromString(entry.second);
        if (!key.IsNoKey())
            Bind(key, name);
    }
    return 0;
}

int32_t HotKeyMap::Bind(const KeyCode& key, const WString& notificationName)
{
    if (key.IsNoKey() || notificationName.IsEmpty())
        return E_INVALIDARG;
    // A character bound already with other Ctrl and Shift counts as bound: a key with both would match
    // both bindings.
    for (const auto& [id, keys] : mBindings)
        for (uint32_t i = keys.GetCount(); i-- > 0;)
            if (keys.GetAt(i).IsEqual(key))
                return E_INVALIDARG;
    mBindings[InternNID(notificationName.GetData())].Append(key);
    return 0;
}

WString HotKeyMap::FindNotification(const KeyCode& key) const
{
    // Bind keeps the bound keys pairwise unequal, and MatchesKey first asks IsEqual, so at most
    // one key can match and the order of the scan does not change the result.
    for (const auto& [id, keys] : mBindings)
    {
        for (uint32_t i = keys.GetCount(); i-- > 0;)
        {
            if (keys.GetAt(i).MatchesKey(key))
                return GetNIDName(id);
        }
    }
    return WString();
}

Array<KeyCode> HotKeyMap::GetKeyCodes(const WString& notificationName) const
{
    if (notificationName.IsEmpty())
        return Array<KeyCode>();
    const auto found = mBindings.find(InternNID(notificationName.GetData()));
    return found == mBindings.end() ? Array<KeyCode>() : found->second;
}

bool HotKeyMap::HasHotKey(const WString& notificationName) const
{
    return GetKeyCodes(notificationName).GetCount() > 0;
}

} // namespace Orb
