// Reads the entries of a ParamValues list one after another in a single walk, with the results
// ParamValues::GetAt gives for each index, but without walking the list from its start for every
// entry and without copying each entry before its items are read. The list must stay alive and
// unchanged while the cursor is used.
#pragma once

#include "OrbFramework/Utilities/Storage/CompoundCursor.h"
#include "OrbFramework/Utilities/Storage/ParamValues.h"

#include <cstdint>

namespace Orb
{

class ParamValuesCursor
{
public:
    // Over a ParamValues list, or any variant read as one (no entries unless it is a compound).
    explicit ParamValuesCursor(const Variant& values);

    // True when every entry GetCount counts has been read.
    bool AtEnd() const { return mEntries.AtEnd(); }
    // Reads the next entry and moves past it: 0; -4 at the end, -7 for an entry that is not a compound
    // of three readable items (value empty, id -1, qualifier untouched in both cases).
    int32_t Next(Variant& value, int32_t& id, Variant& qualifier);
    int32_t Next(ParamValue& item);

private:
    CompoundCursor mEntries;
    Variant mId;
    Variant mQualifier;
};

} // namespace Orb
