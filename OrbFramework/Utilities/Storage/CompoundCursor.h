// Reads the items of a compound variant one after another in a single walk. Reading item i by index
// walks the compound from its start every time, so visiting every item that way is quadratic; the
// cursor keeps its place. It reads the compound's bytes where they are and owns nothing: the compound
// must stay alive and unchanged while a cursor over it is used.
#pragma once

#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/Utilities/Storage/Variant_p.h"

#include <cstdint>

namespace Orb
{

class CompoundCursor
{
public:
    // Over a variant: no items unless it is a compound.
    explicit CompoundCursor(const Variant& compound);
    // Over the item records of a compound, back to back.
    CompoundCursor(const uint8_t* payload, uint32_t length) : mPayload(payload), mLength(length) {}

    // True when no well-formed item record is left (the items GetCompoundCount counts are behind).
    bool AtEnd() const { return CurrentRecordSize() == 0; }
    // Reads the next item into out, as GetCompoundItem reads it, and moves past it: 0, or -1 at the
    // end or for an item whose record is refused (out then empty; the cursor still moves past it).
    int32_t Next(Variant& out);
    // Reads the next item when it is an int32 record (what Next reads as an int32), and moves past it:
    // true; false, without moving, for any other item or at the end.
    bool NextInt32(int32_t& out);
    // Moves past the next item when it is an empty record (what Next reads as an empty variant): true;
    // false, without moving, for any other item or at the end.
    bool SkipEmpty();
    // Points items at the next item, which must be a compound record, and moves past it: true; false
    // (items over nothing) at the end or for any other item, which is moved past all the same.
    bool NextCompound(CompoundCursor& items);
    // The number of well-formed item records from here on; moves nothing.
    uint32_t CountRemaining() const;

private:
    // The size of the record at the cursor, 0 at the end. Asked several times for every item read,
    // hence inline.
    uint32_t CurrentRecordSize() const { return VariantRecord::ItemRecordSize(mPayload, mLength, mOffset); }

    const uint8_t* mPayload = nullptr;
    uint32_t mLength = 0;
    uint32_t mOffset = 0;
};

} // namespace Orb
