/*
 * Packs parameter values with their descriptor id and qualifier into a compound of three-item
 * entries {value, id, qualifier} and reads them back. Set and the one-value constructor build the
 * compound with BuildCollection. Both GetAt forms read through ReadEntry, which fills a local
 * array only when the whole entry is readable.
 */
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/ParamEntries_p.h"

namespace Orb
{

ParamValues::ParamValues(const ParamDescriptor& descriptor, const Variant& value)
{
    const ParamValue item(descriptor, value);
    Set(&item, 1);
}

int32_t ParamValues::Set(const ParamValue* items, uint32_t count)
{
    if (items == nullptr || count == 0)
    {
        return ParamEntries::NoItems;
    }
    return ParamEntries::BuildCollection(*this, count, 3,
                                         [items](uint32_t i, Variant* entry)
                                         {
                                             entry[0] = items[i].value;
                                             entry[1].SetInt32(items[i].descriptor.id);
                                             entry[2] = items[i].descriptor.qualifier;
                                         });
}

int32_t ParamValues::GetAt(uint32_t index, Variant& value, int32_t& id, Variant& qualifier) const
{
    // value and id are reset first, so a failed read leaves them empty and -1; qualifier is only
    // written after success.
    value.Clear();
    id = -1;
    Variant entry[3];
    const int32_t result = ParamEntries::ReadEntry(*this, index, entry, 3);
    if (result != 0)
    {
        return result;
    }
    // Moves out of the local array, which ReadEntry filled only when all three items were read.
    value = static_cast<Variant&&>(entry[0]);
    id = entry[1].GetInt32();
    qualifier = static_cast<Variant&&>(entry[2]);
    return 0;
}

int32_t ParamValues::GetAt(uint32_t index, ParamValue& item) const
{
    // Forwards to the field-wise form, so item.value and item.descriptor.id get the same defaults
    // on failure.
    return GetAt(index, item.value, item.descriptor.id, item.descriptor.qualifier);
}

} // namespace Orb
