/*
 * Holds one variant per parameter index and serves reads and writes of either the whole entry or
 * one qualified value inside it. An unqualified write replaces the entry. A qualified write goes
 * through Merge, which rebuilds the entry's compound with the value replaced, or inserted in (id,
 * qualifier) order. A qualified read scans the compound for an exact id and qualifier match and
 * does not use that order.
 */
#include "DeviceControl/Cache/LParamCache.h"

#include "DeviceControl/Cache/VariantOrder.h"
#include "OrbFramework/Utilities/Storage/ParamValuesCursor.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace
{

// True when entry belongs strictly before (id, qualifier): ids decide first, then IsVariantLess on
// the qualifiers. An equal or equivalent key answers false, so Merge can take the first such entry
// as its insertion point.
bool SortsBefore(const Orb::ParamValue& entry, int32_t id, const Orb::Variant& qualifier)
{
    if (entry.descriptor.id != id)
        return entry.descriptor.id < id;
    return Orb::IsVariantLess(entry.descriptor.qualifier, qualifier);
}

// A stored value that is no compound counts as zero entries, so a qualified write over an
// unqualified value drops it and leaves a one-entry compound.
uint32_t EntryCount(const Orb::Variant& stored)
{
    return stored.GetType() == Orb::Variant::TypeCompound ? stored.GetCompoundCount() : 0;
}

} // namespace

Orb::RCPtr<LParamCache> LParamCache::Create(uint32_t count)
{
    return Orb::RCPtr<LParamCache>(new LParamCache(count));
}

LParamCache::LParamCache(uint32_t count) : mCount(count), mValues(count) {}

LParamCache::~LParamCache() = default;

int32_t LParamCache::SetValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value, bool notify)
{
    // A negative id wraps to a large unsigned index (-1 becomes 4294967295), so the bound check
    // refuses it like any index at or past mCount.
    const uint32_t index = static_cast<uint32_t>(descriptor.id);
    if (index >= mCount)
        return -1;
    Orb::Variant& stored = mValues[index];
    if (descriptor.qualifier.IsEmpty())
    {
        // An equal value is no change: the entry stays untouched and no notification goes out.
        if (value == stored)
            return 1;
        stored = value;
    }
    else
    {
        Orb::ParamValues merged;
        const int32_t result = Merge(stored, descriptor.id, descriptor.qualifier, value, merged);
        if (result < 0)
            return -1;
        if (result == 1)
            return 1;
        stored = merged;
    }
    // For a qualified write the hook receives only the written value, not the merged compound.
    if (notify)
        OnValueChanged(index, value);
    return 0;
}

int32_t LParamCache::GetValue(const Orb::ParamDescriptor& descriptor, Orb::Variant& value) const
{
    value.Clear();
    const uint32_t index = static_cast<uint32_t>(descriptor.id);
    if (index >= mCount)
        return -1;
    const Orb::Variant& stored = mValues[index];
    if (descriptor.qualifier.IsEmpty())
    {
        value = stored;
        return 0;
    }
    Orb::ParamValuesCursor entries(stored);
    Orb::ParamValue entry;
    while (!entries.AtEnd())
    {
        const int32_t result = entries.Next(entry);
        if (result != 0)
        {
            value.Clear();
            return result;
        }
        if (entry.descriptor.id == descriptor.id && entry.descriptor.qualifier == descriptor.qualifier)
        {
            value = entry.value;
            return 0;
        }
    }
    return 1;
}

void LParamCache::SetCacheOption(int32_t) {}

int32_t LParamCache::OnValueChanged(uint32_t, const Orb::Variant&)
{
    return Orb::E_NOTIMPL;
}

int32_t LParamCache::Merge(const Orb::Variant& stored, int32_t id, const Orb::Variant& qualifier,
                           const Orb::Variant& value, Orb::ParamValues& merged)
{
    const uint32_t count = EntryCount(stored);
    Orb::ParamValuesCursor entries(stored);
    std::vector<Orb::ParamValue> result;
    result.reserve(count + 1);
    // An equal entry may sit behind entries that are equivalent to it in the order without being equal
    // (1 and 1u): the whole list is looked through before a new entry is placed.
    std::optional<size_t> equal;
    std::optional<size_t> insertAt;
    for (uint32_t i = 0; i < count; ++i)
    {
        Orb::ParamValue entry;
        const int32_t read = entries.Next(entry);
        if (read != 0)
            return read;
        if (!equal && entry.descriptor.id == id && entry.descriptor.qualifier == qualifier)
        {
            if (entry.value == value)
                return 1;
            equal = result.size();
        }
        else if (!insertAt && !SortsBefore(entry, id, qualifier))
            insertAt = result.size();
        result.push_back(std::move(entry));
    }
    if (equal)
        result[*equal].value = value;
    else
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(insertAt.value_or(result.size())),
                      Orb::ParamValue{Orb::ParamDescriptor(id, qualifier), value});
    merged.Set(result.data(), static_cast<uint32_t>(result.size()));
    return 0;
}
