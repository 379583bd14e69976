// The parameter records: the address of one parameter (id and qualifier), one parameter value, and a
// range of parameter ids. Small value types that travel together, so they share this header.
#pragma once

#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>

namespace Orb
{

struct ParamDescriptor
{
    // A default descriptor addresses no parameter: id -1, no qualifier.
    explicit ParamDescriptor(int32_t parameterId = -1) : id(parameterId) {}
    ParamDescriptor(int32_t parameterId, const Variant& parameterQualifier)
        : id(parameterId), qualifier(parameterQualifier)
    {
    }

    bool operator==(const ParamDescriptor& other) const
    {
        return id == other.id && qualifier == other.qualifier;
    }
    bool operator!=(const ParamDescriptor& other) const { return !(*this == other); }

    int32_t id;
    Variant qualifier; // empty when the id alone addresses the parameter
};

struct ParamValue
{
    ParamValue() = default;
    ParamValue(const ParamDescriptor& parameter, const Variant& parameterValue)
        : descriptor(parameter), value(parameterValue)
    {
    }

    bool operator==(const ParamValue& other) const
    {
        return descriptor == other.descriptor && value == other.value;
    }
    bool operator!=(const ParamValue& other) const { return !(*this == other); }

    ParamDescriptor descriptor;
    Variant value;
};

struct ParamRange
{
    bool operator==(const ParamRange& other) const
    {
        return firstId == other.firstId && count == other.count;
    }
    bool operator!=(const ParamRange& other) const { return !(*this == other); }

    int32_t firstId = 0;
    int32_t count = 0;
};

} // namespace Orb
