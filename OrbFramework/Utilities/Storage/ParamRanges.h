// A list of parameter id ranges as one compound variant: entry i is the compound {first id as int32,
// count as int32}.
#pragma once

#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>

namespace Orb
{

class ParamRanges : public Variant
{
public:
    ParamRanges() = default;
    explicit ParamRanges(const Variant& compound) : Variant(compound) {}

    // Becomes the list of count ranges; -4 when items is null or count is 0, else 0.
    int32_t Set(const ParamRange* items, uint32_t count);

    uint32_t GetCount() const { return GetCompoundCount(); }

    // Sets range to {-1, 0}, then reads entry index: -4 when there is no such entry, -7 when it is
    // not a compound of two readable items, else 0.
    int32_t GetAt(uint32_t index, ParamRange& range) const;
};

} // namespace Orb
