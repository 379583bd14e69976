#include "OrbFramework/Utilities/Storage/ParamValuesCursor.h"
#include "OrbFramework/Utilities/Storage/ParamEntries_p.h"

#include <utility>

namespace Orb
{

ParamValuesCursor::ParamValuesCursor(const Variant& values) : mEntries(values) {}

int32_t ParamValuesCursor::Next(Variant& value, int32_t& id, Variant& qualifier)
{
    value.Clear();
    id = -1;
    if (mEntries.AtEnd())
        return ParamEntries::NoSuchEntry;
    CompoundCursor items(nullptr, 0);
    if (!mEntries.NextCompound(items) || items.CountRemaining() != 3)
        return ParamEntries::MalformedEntry;
    // Read aside first: a malformed entry leaves the qualifier as it was.
    for (Variant& item : mRead)
    {
        if (items.Next(item) != 0)
            return ParamEntries::MalformedEntry;
    }
    value = std::move(mRead[0]);
    id = mRead[1].GetInt32();
    qualifier = std::move(mRead[2]);
    return 0;
}

int32_t ParamValuesCursor::Next(ParamValue& item)
{
    return Next(item.value, item.descriptor.id, item.descriptor.qualifier);
}

} // namespace Orb
