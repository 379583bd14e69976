/*
 * Set stores each descriptor as a two-item entry (id as int32 first, then qualifier) through the
 * shared ParamEntries helpers, and GetAt reads entries back in that same layout; the range
 * constructor stores a one-entry range list instead.
 */
#include "OrbFramework/Utilities/Storage/ParamDescriptors.h"
#include "OrbFramework/Utilities/Storage/ParamEntries_p.h"
#include "OrbFramework/Utilities/Storage/ParamRanges.h"

namespace Orb
{

ParamDescriptors::ParamDescriptors(const ParamRange& range)
{
    ParamRanges ranges;
    ranges.Set(&range, 1);
    Assign(ranges);
}

int32_t ParamDescriptors::Set(const ParamDescriptor* items, uint32_t count)
{
    if (items == nullptr || count == 0)
    {
        return ParamEntries::NoItems;
    }
    // The item count 2 and this entry layout must match what GetAt reads.
    return ParamEntries::BuildCollection(*this, count, 2,
                                         [items](uint32_t i, Variant* entry)
                                         {
                                             entry[0].SetInt32(items[i].id);
                                             entry[1] = items[i].qualifier;
                                         });
}

int32_t ParamDescriptors::GetAt(uint32_t index, int32_t& id, Variant& qualifier) const
{
    // Set before reading so that any failure leaves id at -1, which addresses no parameter.
    id = -1;
    Variant entry[2];
    const int32_t result = ParamEntries::ReadEntry(*this, index, entry, 2);
    if (result != 0)
    {
        return result;
    }
    id = entry[0].GetInt32();
    // Moves the qualifier out of the local entry instead of copying it.
    qualifier = static_cast<Variant&&>(entry[1]);
    return 0;
}

} // namespace Orb
