/*
 * Turns the bar's string table into its menu labels and menus. ReadMenuLabels puts each
 * "MENU_LABEL.n" text at index n. ReadBarMenus finds the "CONTEXT_MENU" groups, orders them by
 * their number suffix and builds one LMenuDescriptor per group with CreateFromItems, after cutting
 * the group name and its point from each key. AllDigits and NumberOf set one rule for what counts
 * as a number, so labels and groups are numbered alike.
 */
#include "OrbFramework/Controls/MainMenu/MenuBarTable.h"

#include "OrbFramework/Utilities/Storage/Array.h"

#include <algorithm>

namespace Orb
{

namespace
{
constexpr char16_t kLabelPrefix[] = u"MENU_LABEL.";
constexpr char16_t kMenuPrefix[] = u"CONTEXT_MENU";

// Only ASCII digits count, and an empty text is no number, so "MENU_LABEL." with nothing after it
// is skipped.
bool AllDigits(const WString& text)
{
    if (text.IsEmpty())
        return false;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if (text.GetData()[i] < u'0' || text.GetData()[i] > u'9')
            return false;
    return true;
}

// The number of a digits-only text, saturated well above any label number.
int64_t NumberOf(const WString& digits)
{
    int64_t value = 0;
    // The loop stops once the value passes kMaxMenuLabelNumber, so a long text cannot overflow:
    // "99999" goes 9, 99, 999 and stops at 999, which ReadMenuLabels then rejects.
    for (uint32_t i = 0; i < digits.GetLength() && value <= kMaxMenuLabelNumber; ++i)
        value = value * 10 + (digits.GetData()[i] - u'0');
    return value;
}

// Drops the first cut characters of every key: "CONTEXT_MENU3.01.OPEN" with cut 14 becomes
// "01.OPEN", the form CreateFromItems reads.
RCPtr<LMenuDescriptor> MenuOfEntries(const Array<StringPair>& entries, uint32_t cut)
{
    Array<StringPair> keys;
    for (uint32_t i = 0; i < entries.GetCount(); ++i)
        keys.Append(StringPair(entries.GetAt(i).first.SubString(int32_t(cut)), entries.GetAt(i).second));
    RCPtr<LMenuDescriptor> menu;
    LMenuDescriptor::CreateFromItems(menu, keys);
    return menu;
}
} // namespace

std::vector<WString> ReadMenuLabels(const LStringTable& table)
{
    Array<StringPair> entries;
    table.GetStringsWithPrefix(kLabelPrefix, entries);
    // Sized to the entry count at first and grown when a number lands past the end; an index that
    // no entry fills stays an empty label, and of two entries with the same number the later one
    // wins.
    std::vector<WString> labels(entries.GetCount());
    const uint32_t prefixLength = uint32_t(std::char_traits<char16_t>::length(kLabelPrefix));
    for (uint32_t i = 0; i < entries.GetCount(); ++i)
    {
        const WString number = entries.GetAt(i).first.SubString(int32_t(prefixLength));
        if (!AllDigits(number))
            continue;
        const int64_t n = NumberOf(number);
        if (n > kMaxMenuLabelNumber)
            continue;
        if (size_t(n) >= labels.size())
            labels.resize(size_t(n) + 1);
        labels[size_t(n)] = entries.GetAt(i).second;
    }
    return labels;
}

std::vector<RCPtr<LMenuDescriptor>> ReadBarMenus(const LStringTable& table)
{
    std::vector<RCPtr<LMenuDescriptor>> menus;
    const uint32_t prefixLength = uint32_t(std::char_traits<char16_t>::length(kMenuPrefix));
    Array<StringPair> single;
    // When a "CONTEXT_MENU." group exists it is the only menu, and numbered groups are not read.
    table.GetStringsWithPrefix(WString(kMenuPrefix) + WString(u"."), single);
    if (single.GetCount() > 0)
    {
        menus.push_back(MenuOfEntries(single, prefixLength + 1));
        return menus;
    }
    Array<StringPair> all;
    table.GetStringsWithPrefix(kMenuPrefix, all);
    std::vector<WString> groups;
    for (uint32_t i = 0; i < all.GetCount(); ++i)
    {
        const WString& id = all.GetAt(i).first;
        const int32_t point = id.Find(char16_t(u'.'));
        if (point < 0)
            continue;
        const WString group = id.Left(point);
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    const auto suffix = [&](const WString& group) { return group.SubString(int32_t(prefixLength)); };
    // Numbered suffixes come first in numeric order, then the rest by text: "CONTEXT_MENU10",
    // "CONTEXT_MENU2", "CONTEXT_MENUX" sort as 2, 10, X. Numbers that match after NumberOf's
    // cut-off fall back to text order.
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const WString& a, const WString& b)
                     {
                         const WString sa = suffix(a);
                         const WString sb = suffix(b);
                         const bool na = AllDigits(sa);
                         const bool nb = AllDigits(sb);
                         if (na != nb)
                             return na;
                         if (na && NumberOf(sa) != NumberOf(sb))
                             return NumberOf(sa) < NumberOf(sb);
                         return a < b;
                     });
    for (const WString& group : groups)
    {
        Array<StringPair> entries;
        table.GetStringsOfKey(group, entries);
        // A group that yields no entries adds no menu, so the later menus move up one index
        // against their labels.
        if (entries.GetCount() == 0)
            continue;
        menus.push_back(MenuOfEntries(entries, group.GetLength() + 1));
    }
    return menus;
}

} // namespace Orb
