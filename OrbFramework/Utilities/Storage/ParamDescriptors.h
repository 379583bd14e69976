// A list of parameter descriptors as one compound variant: entry i is the compound {id as int32,
// qualifier}. Used to ask the device-control library for values.
#pragma once

#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>

namespace Orb
{

class ParamDescriptors : public Variant
{
public:
    ParamDescriptors() = default;
    explicit ParamDescriptors(const Variant& compound) : Variant(compound) {}
    // Holds the range list of that one range ({first id, count} entries), the form in which the
    // device-control library takes a request for a run of ids.
    explicit ParamDescriptors(const ParamRange& range);

    // Becomes the list of count descriptors; -4 when items is null or count is 0, else 0.
    int32_t Set(const ParamDescriptor* items, uint32_t count);

    uint32_t GetCount() const { return GetCompoundCount(); }

    // Sets id to -1, then reads entry index: -4 when there is no such entry, -7 when it is not a
    // compound of two readable items (qualifier untouched), else 0.
    int32_t GetAt(uint32_t index, int32_t& id, Variant& qualifier) const;
    int32_t GetAt(uint32_t index, ParamDescriptor& item) const
    {
        return GetAt(index, item.id, item.qualifier);
    }
};

} // namespace Orb
