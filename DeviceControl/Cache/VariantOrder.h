// A strict order over variants of any type, used to keep the qualified entries of a cached parameter
// sorted. Equal variants are never less than each other; variants of different types are ordered by
// their numbers where both are numbers, and by their bytes otherwise.
#pragma once

#include "OrbFramework/Utilities/Storage/Variant.h"

namespace Orb
{

bool IsVariantLess(const Variant& a, const Variant& b);

} // namespace Orb
