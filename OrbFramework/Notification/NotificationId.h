// Notification ids: a notification names its kind by the address of an interned wide name. Interning
// the same text always gives the same address, so ids are compared by address everywhere; the table of
// names only grows and lives as long as the process, so an id never dangles.
#pragma once

#include "OrbFramework/Globals/FrameworkGlobalsLifetime.h"
#include "OrbFramework/Utilities/Storage/String.h"

namespace Orb
{

template <class C, class O> class StringArrayT;

// The id of a name: null for a null or empty name; the same pointer for equal texts (compared
// case-sensitively); an id passed in gives itself back. Names begin with "NID_" by convention.
const char16_t* InternNID(const char16_t* name);

// The table of interned names, in order of interning. Read it only under GetNIDTableLock()
// (FrameworkGlobals.h): other threads intern at any time.
const StringArrayT<char16_t, char>& GetNIDTable();

// A copy of the id's name; the empty string for a pointer that is not an interned id (found by address
// only, so an equal text elsewhere in memory is not an id).
WString GetNIDName(const char16_t* id);

} // namespace Orb
