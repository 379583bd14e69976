/*
 * Looks up, lists and sets entries of an ID-to-text map ordered by UTF-16 code units. Listing
 * walks from lower_bound(prefix) until an ID no longer starts with the prefix; the whole-table and
 * per-key listings are that walk with an empty prefix and with key followed by ".".
 */
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"

namespace Orb
{

namespace
{

// The comparison is by code unit, so it is case-sensitive, and an empty prefix matches every text.
bool StartsWith(const WString& text, const WString& prefix)
{
    const uint32_t n = prefix.GetLength();
    if (text.GetLength() < n)
        return false;
    const char16_t* a = text.GetData();
    const char16_t* b = prefix.GetData();
    for (uint32_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

bool LStringTable::GetString(const char16_t* id, WString& text) const
{
    if (id == nullptr)
        return false;
    // The transparent comparator takes the view directly, so no WString is built for the lookup.
    const auto found = mStrings.find(std::u16string_view(id));
    if (found == mStrings.end())
        return false;
    text = found->second;
    return true;
}

int32_t LStringTable::GetAllStrings(IArray<StringPair>& pairs) const
{
    return GetStringsWithPrefix(WString(), pairs);
}

int32_t LStringTable::GetStringsWithPrefix(const WString& prefix, IArray<StringPair>& pairs) const
{
    pairs.Clear();
    // The map is ordered by ID already, so the pairs come out sorted.
    for (auto it = mStrings.lower_bound(prefix); it != mStrings.end() && StartsWith(it->first, prefix); ++it)
        pairs.Append(StringPair{it->first, it->second});
    return 0;
}

int32_t LStringTable::GetStringsOfKey(const WString& key, IArray<StringPair>& pairs) const
{
    return GetStringsWithPrefix(key + u".", pairs);
}

int32_t LStringTable::SetString(const char16_t* id, const WString& text)
{
    if (id == nullptr || id[0] == 0)
        return E_INVALIDARG;
    // try_emplace leaves an existing entry untouched, so its text is overwritten separately and
    // reported with 1.
    const auto [entry, added] = mStrings.try_emplace(WString(id), text);
    if (added)
        return 0;
    entry->second = text;
    return 1;
}

} // namespace Orb
