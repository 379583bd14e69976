// A strict weak order over variants of any type, used to keep the qualified entries of a cached
// parameter sorted. The type class decides first (nothing, then every number, then each data type in
// the order of its type code); numbers of different types are compared by their exact values, data of
// one type by its bytes or items. Equal variants are never less than each other; numbers of equal value
// but different types are equivalent.
#pragma once

#include "OrbFramework/Utilities/Storage/Variant.h"

namespace Orb
{

bool IsVariantLess(const Variant& a, const Variant& b);

} // namespace Orb
