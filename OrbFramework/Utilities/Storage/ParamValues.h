// A list of parameter values as one compound variant: entry i is the compound {value, id as int32,
// qualifier}. This is the form in which values cross to the device-control library and back.
#pragma once

#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>

namespace Orb
{

class ParamValues : public Variant
{
public:
    ParamValues() = default;
    // Reads another variant (a compound received or stored elsewhere) as a list of values.
    explicit ParamValues(const Variant& compound) : Variant(compound) {}
    // The list of one value.
    ParamValues(const ParamDescriptor& descriptor, const Variant& value);

    // Becomes the list of count values; -4 when items is null or count is 0 (nothing changes), else 0.
    int32_t Set(const ParamValue* items, uint32_t count);

    uint32_t GetCount() const { return GetCompoundCount(); }

    // Empties value and sets id to -1, then reads entry index: -4 when this is no compound or has no
    // such entry, -7 when the entry is not a compound of three readable items (qualifier untouched
    // in both cases), else 0.
    int32_t GetAt(uint32_t index, Variant& value, int32_t& id, Variant& qualifier) const;
    // The same into a ParamValue.
    int32_t GetAt(uint32_t index, ParamValue& item) const;
};

} // namespace Orb
