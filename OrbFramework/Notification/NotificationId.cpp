#include "OrbFramework/Notification/NotificationId.h"

#include "OrbFramework/Globals/FrameworkGlobals_p.h"

#include <string_view>

namespace Orb
{

namespace
{

// The id of a name already interned, or null; under the index lock (shared is enough).
const char16_t* FindInterned(const FrameworkGlobalsStorage& globals, const char16_t* name)
{
    // An id passed back in is found by its address without comparing texts.
    if (globals.nidIndexByAddress.contains(name))
        return name;
    if (const auto found = globals.nidIndexByText.find(std::u16string_view(name));
        found != globals.nidIndexByText.end())
        return globals.nidTable.GetAt(found->second).GetData();
    return nullptr;
}

const char16_t* InternUncached(const char16_t* name);

// Equal texts, compared in one pass (every post compares its name with the one interned last).
bool SameText(const char16_t* a, const char16_t* b)
{
    for (; *a == *b; ++a, ++b)
    {
        if (*a == 0)
            return true;
    }
    return false;
}

} // namespace

const char16_t* InternNID(const char16_t* name)
{
    if (name == nullptr || name[0] == 0)
        return nullptr;
    // Most names a thread interns are the same few literals again and again: the last one it interned
    // is remembered with its id, and found again by comparing texts, without a lock or a hash. Ids live
    // as long as the process, so the remembered id never dangles.
    thread_local const char16_t* lastName = nullptr;
    thread_local const char16_t* lastId = nullptr;
    if (lastId != nullptr && (name == lastId || (name == lastName && SameText(name, lastId))))
        return lastId;
    const char16_t* id = InternUncached(name);
    lastName = name;
    lastId = id;
    return id;
}

namespace
{

const char16_t* InternUncached(const char16_t* name)
{
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    {
        std::shared_lock shared(globals.nidIndexLock);
        if (const char16_t* id = FindInterned(globals, name))
            return id;
    }
    MutexLock lock(globals.nidTableLock);
    std::unique_lock exclusive(globals.nidIndexLock);
    // Looked up again: another thread may have interned the name in between.
    if (const char16_t* id = FindInterned(globals, name))
        return id;
    const auto index = static_cast<uint32_t>(globals.nidTable.GetCount());
    globals.nidTable.Append(WString(name));
    const WString& entry = globals.nidTable.GetAt(index);
    const char16_t* id = entry.GetData();
    globals.nidIndexByAddress.emplace(id, index);
    globals.nidIndexByText.emplace(std::u16string_view(id, entry.GetLength()), index);
    return id;
}

} // namespace

const StringArrayT<char16_t, char>& GetNIDTable()
{
    return GetFrameworkGlobals().nidTable;
}

WString GetNIDName(const char16_t* id)
{
    if (id == nullptr)
        return WString();
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    MutexLock lock(globals.nidTableLock);
    const auto found = globals.nidIndexByAddress.find(id);
    if (found == globals.nidIndexByAddress.end())
        return WString();
    return globals.nidTable.GetAt(found->second);
}

} // namespace Orb
