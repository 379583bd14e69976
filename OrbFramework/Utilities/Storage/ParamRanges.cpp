/*
 * Stores parameter id ranges as a compound of {firstId, count} int32 pairs: Set builds the whole
 * collection with BuildCollection in one pass, and GetAt reads one pair back through ReadEntry and
 * converts both items to int32.
 */
#include "OrbFramework/Utilities/Storage/ParamRanges.h"
#include "OrbFramework/Utilities/Storage/ParamEntries_p.h"

namespace Orb
{

int32_t ParamRanges::Set(const ParamRange* items, uint32_t count)
{
    if (items == nullptr || count == 0)
    {
        return ParamEntries::NoItems;
    }
    return ParamEntries::BuildCollection(*this, count, 2,
                                         [items](uint32_t i, Variant* entry)
                                         {
                                             entry[0].SetInt32(items[i].firstId);
                                             entry[1].SetInt32(items[i].count);
                                         });
}

int32_t ParamRanges::GetAt(uint32_t index, ParamRange& range) const
{
    // These defaults are what the caller keeps on any failure, because ReadEntry writes no item
    // unless the entry was read whole.
    range.firstId = -1;
    range.count = 0;
    Variant entry[2];
    const int32_t result = ParamEntries::ReadEntry(*this, index, entry, 2);
    if (result != 0)
    {
        return result;
    }
    range.firstId = entry[0].GetInt32();
    range.count = entry[1].GetInt32();
    return 0;
}

} // namespace Orb
