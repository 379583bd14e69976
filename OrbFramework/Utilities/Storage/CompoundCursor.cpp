#include "OrbFramework/Utilities/Storage/CompoundCursor.h"

namespace Orb
{

using VariantRecord::ItemRecordSize;
using VariantRecord::ReadWord;

CompoundCursor::CompoundCursor(const Variant& compound)
{
    if (compound.GetType() == Variant::TypeCompound)
        mPayload = compound.GetData(mLength);
}

int32_t CompoundCursor::Next(Variant& out)
{
    const uint32_t size = CurrentRecordSize();
    if (size == 0)
    {
        out.Clear();
        return -1;
    }
    const uint8_t* record = mPayload + mOffset;
    mOffset += size;
    // The record's own size word bounds what it may claim, as it does for an item read by index. Read
    // over what out holds: an owned block of the same size takes the bytes without a new allocation.
    if (DeserializeVariant(out, record, mLength - (mOffset - size)) != 0)
    {
        out.Clear();
        return -1;
    }
    return 0;
}

bool CompoundCursor::NextInt32(int32_t& out)
{
    const uint32_t size = CurrentRecordSize();
    if (size != Variant::RecordHeaderSize + 4)
        return false;
    const uint8_t* record = mPayload + mOffset;
    if (ReadWord(record + 4) != 1 || ReadWord(record + 8) != uint32_t(Variant::TypeInt32))
        return false;
    out = static_cast<int32_t>(ReadWord(record + Variant::RecordHeaderSize));
    mOffset += size;
    return true;
}

bool CompoundCursor::SkipEmpty()
{
    const uint32_t size = CurrentRecordSize();
    if (size != Variant::RecordHeaderSize)
        return false;
    const uint8_t* record = mPayload + mOffset;
    if (ReadWord(record + 4) != 1 || ReadWord(record + 8) != uint32_t(Variant::TypeEmpty))
        return false;
    mOffset += size;
    return true;
}

bool CompoundCursor::NextCompound(CompoundCursor& items)
{
    // Set field by field: a cursor built aside and copied over costs more than the walk itself.
    items.mPayload = nullptr;
    items.mLength = 0;
    items.mOffset = 0;
    const uint32_t size = CurrentRecordSize();
    if (size == 0)
        return false;
    const uint8_t* record = mPayload + mOffset;
    mOffset += size;
    // What DeserializeVariant accepts as a compound: version word 1 and the compound type; the
    // payload is the record behind its header.
    if (ReadWord(record + 4) != 1 || ReadWord(record + 8) != uint32_t(Variant::TypeCompound))
        return false;
    items.mPayload = record + Variant::RecordHeaderSize;
    items.mLength = size - Variant::RecordHeaderSize;
    return true;
}

uint32_t CompoundCursor::CountRemaining() const
{
    uint32_t count = 0;
    uint32_t offset = mOffset;
    while (const uint32_t size = ItemRecordSize(mPayload, mLength, offset))
    {
        ++count;
        offset += size;
    }
    return count;
}

} // namespace Orb
