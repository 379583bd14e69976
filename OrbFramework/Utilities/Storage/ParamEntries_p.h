// Entries of the parameter collections: each entry is itself a compound of a fixed number of items.
#pragma once

#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>

namespace Orb::ParamEntries
{

// Result of reading an entry whose index is beyond the collection, or of a collection that is no
// compound.
inline constexpr int32_t NoSuchEntry = -4;
// Result of reading an entry that is not a compound of the expected items.
inline constexpr int32_t MalformedEntry = -7;
// Result of building a collection from no items.
inline constexpr int32_t NoItems = -4;

// Reads the items of entry index into items[0..itemCount): 0, NoSuchEntry or MalformedEntry. The
// items are written only when the whole entry could be read.
int32_t ReadEntry(const Variant& collection, uint32_t index, Variant* items, uint32_t itemCount);

// Makes collection the compound of count entries, entry i being the compound of itemCount items that
// fillEntry (i, items) sets. 0, or E_OUTOFMEMORY when a block could not be had.
template <class FillEntry>
int32_t BuildCollection(Variant& collection, uint32_t count, uint32_t itemCount, FillEntry fillEntry);

} // namespace Orb::ParamEntries

#include "OrbFramework/objectbase/OrbResult.h"

#include <memory>
#include <vector>

namespace Orb::ParamEntries
{

template <class FillEntry>
int32_t BuildCollection(Variant& collection, uint32_t count, uint32_t itemCount, FillEntry fillEntry)
{
    std::vector<Variant> entries(count);
    std::vector<Variant> items(itemCount);
    for (uint32_t i = 0; i < count; ++i)
    {
        fillEntry(i, items.data());
        if (entries[i].SetCompound(items.data(), itemCount) != Variant::TypeCompound)
        {
            return E_OUTOFMEMORY;
        }
    }
    if (collection.SetCompound(entries.data(), count) != Variant::TypeCompound)
    {
        return E_OUTOFMEMORY;
    }
    return 0;
}

} // namespace Orb::ParamEntries
