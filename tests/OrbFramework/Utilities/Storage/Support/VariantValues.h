// Variants of the kinds the storage tests build again and again.
#pragma once

#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>

namespace OrbTest
{

inline Orb::Variant Int32(int32_t value)
{
    Orb::Variant v;
    v.SetInt32(value);
    return v;
}

inline Orb::Variant Text(const char* text)
{
    Orb::Variant v;
    v.SetString(text);
    return v;
}

} // namespace OrbTest
