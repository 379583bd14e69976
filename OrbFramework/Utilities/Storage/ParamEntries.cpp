/*
 * Reads one entry of a parameter collection, a compound whose entries are compounds of a fixed
 * item count, checking the collection, the index and the entry's shape before any item is read.
 */
#include "OrbFramework/Utilities/Storage/ParamEntries_p.h"

namespace Orb::ParamEntries
{

int32_t ReadEntry(const Variant& collection, uint32_t index, Variant* items, uint32_t itemCount)
{
    if (collection.GetType() != Variant::TypeCompound || collection.GetLength() <= 4 ||
        index >= collection.GetCompoundCount())
    {
        return NoSuchEntry;
    }
    Variant entry;
    if (collection.GetCompoundItem(index, entry) != 0 || entry.GetType() != Variant::TypeCompound ||
        entry.GetCompoundCount() != itemCount)
    {
        return MalformedEntry;
    }
    // Items are staged here so a failure touches nothing of the caller's; e.g. with itemCount 3
    // and item 2 refused, MalformedEntry returns and items[0..3) keep their old values.
    std::vector<Variant> read(itemCount);
    for (uint32_t i = 0; i < itemCount; ++i)
    {
        // An item whose record is refused makes the whole entry unreadable.
        if (entry.GetCompoundItem(i, read[i]) != 0)
        {
            return MalformedEntry;
        }
    }
    for (uint32_t i = 0; i < itemCount; ++i)
    {
        items[i] = static_cast<Variant&&>(read[i]);
    }
    return 0;
}

} // namespace Orb::ParamEntries
