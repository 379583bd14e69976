#include "OrbFramework/Utilities/Storage/ParamValuesCursor.h"
#include "OrbFramework/Utilities/Storage/ParamEntries_p.h"

#include <utility>

namespace Orb
{

ParamValuesCursor::ParamValuesCursor(const Variant& values) : mEntries(values) {}

int32_t ParamValuesCursor::Next(Variant& value, int32_t& id, Variant& qualifier)
{
    id = -1;
    if (mEntries.AtEnd())
    {
        value.Clear();
        return ParamEntries::NoSuchEntry;
    }
    CompoundCursor items(nullptr, 0);
    if (!mEntries.NextCompound(items))
    {
        value.Clear();
        return ParamEntries::MalformedEntry;
    }
    // Exactly three readable items. The value is read over what the caller's variant holds (a block of
    // the same size is reused, so reading a set into one variant allocates nothing per entry), the
    // qualifier aside, so that a malformed entry leaves the qualifier as it was.
    // The usual id (an int32) and qualifier (empty) are taken from their records directly.
    int32_t entryId = 0;
    bool readable = items.Next(value) == 0;
    if (readable && !items.NextInt32(entryId))
    {
        readable = items.Next(mId) == 0;
        if (readable)
            entryId = mId.GetInt32();
    }
    const bool noQualifier = readable && items.SkipEmpty();
    if (!readable || (!noQualifier && items.Next(mQualifier) != 0) || !items.AtEnd())
    {
        value.Clear();
        return ParamEntries::MalformedEntry;
    }
    id = entryId;
    if (noQualifier)
        qualifier.Clear();
    else
        qualifier = std::move(mQualifier);
    return 0;
}

int32_t ParamValuesCursor::Next(ParamValue& item)
{
    return Next(item.value, item.descriptor.id, item.descriptor.qualifier);
}

} // namespace Orb
