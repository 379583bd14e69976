// The variant's owned blocks, its record form and compounds.
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/Utilities/Storage/Variant_p.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <cstring>

namespace Orb
{

using VariantRecord::ItemRecordSize;
using VariantRecord::ReadWord;
using VariantRecord::WriteHeader;

// Stores block as the variant's data without copying it, after the old value is released. So block
// must not be the variant's current block; callers pass a fresh allocation, or nullptr with length
// 0.
void Variant::Adopt(uint8_t* block, uint32_t length, int32_t type)
{
    ReleaseValue();
    mData = block;
    mLength = length;
    mType = type;
}

// Copies n source bytes into a block of blockSize bytes and zeroes the rest, so n must not exceed
// blockSize. For example, "abc" with n 3 and blockSize 4 becomes a, b, c, 0. Returns type, or
// TypeEmpty with the variant emptied when allocation fails.
int32_t Variant::TakeCopy(const void* bytes, uint32_t n, uint32_t blockSize, int32_t type)
{
    // A zero block size leaves the variant holding the type with no block, as for an empty byte
    // array.
    if (blockSize == 0)
    {
        Adopt(nullptr, 0, type);
        return type;
    }
    if (OwnsBlock() && mData != nullptr && mLength == blockSize)
    {
        // A value of the same size goes into the block already held (the source may lie inside it).
        auto* block = const_cast<uint8_t*>(mData);
        if (bytes != nullptr && n > 0)
            std::memmove(block, bytes, n);
        else
            n = 0;
        // The reuse path zeroes the tail as well, so it gives the same bytes as a fresh block.
        if (blockSize > n)
            std::memset(block + n, 0, blockSize - n);
        mType = type;
        return type;
    }
    auto* block = static_cast<uint8_t*>(Allocate(blockSize));
    if (block == nullptr)
    {
        ReleaseValue();
        return TypeEmpty;
    }
    // A fresh block cannot overlap the source, so memcpy suffices here.
    if (bytes != nullptr && n > 0)
    {
        std::memcpy(block, bytes, n);
    }
    else
    {
        n = 0;
    }
    // What the source did not supply is zero: a text's terminator, or the bytes of a null source.
    std::memset(block + n, 0, blockSize - n);
    // The source was copied before Adopt releases the old value, so a source lying inside the old
    // block is still read intact.
    Adopt(block, blockSize, type);
    return type;
}

// Exactly n bytes, with no terminator added.
int32_t Variant::SetBytes(const void* bytes, uint32_t n)
{
    return TakeCopy(bytes, n, n, TypeBytes);
}

int32_t Variant::SetString(const char* text)
{
    // A null text is taken as the empty string: a one-byte block holding only the terminator.
    const size_t characters = text != nullptr ? std::strlen(text) : 0;
    // Refused because characters + 1 would wrap to 0 in 32 bits.
    if (characters >= UINT32_MAX)
    {
        ReleaseValue();
        return TypeEmpty;
    }
    return TakeCopy(text, uint32_t(characters), uint32_t(characters) + 1, TypeString);
}

// Rebuilds a value from a record's payload. Returns the type actually set, which differs from type
// for outside data, or TypeEmpty when the payload is refused.
int32_t Variant::SetFromBytes(int32_t type, const void* bytes, uint32_t n)
{
    static constexpr uint8_t valueWidth[] = {0, 1, 1, 1, 2, 2, 4, 4, 4, 8, 8, 8};
    if (type <= TypeEmpty || type > TypeCompound)
    {
        ReleaseValue();
        return TypeEmpty;
    }
    if (type <= TypeUInt64)
    {
        // A fixed-size value needs exactly its listed width; any other length, or a null source,
        // empties the variant.
        if (n != valueWidth[type] || bytes == nullptr)
        {
            ReleaseValue();
            return TypeEmpty;
        }
        // Zero-initialised, so the bytes of bits beyond the copied n stay zero.
        uint64_t bits = 0;
        std::memcpy(&bits, bytes, n);
        // The payload is copied out before the release, since bytes may point into this variant's
        // own block.
        ReleaseValue();
        mBits = bits;
        mType = type;
        return type;
    }
    if (type == TypeString)
    {
        // The characters up to the first zero byte, looked for only inside the payload: a payload
        // without a terminator is taken whole and terminated here.
        uint32_t characters = 0;
        // For example, a payload a, b, 0, c, d with n 5 gives 2 characters and a 3-byte block,
        // while a, b, c with n 3 gives 3 characters and a 4-byte block.
        if (bytes != nullptr && n > 0)
        {
            const void* zero = std::memchr(bytes, 0, n);
            characters =
                zero != nullptr
                    ? uint32_t(static_cast<const uint8_t*>(zero) - static_cast<const uint8_t*>(bytes))
                    : n;
        }
        // characters + 1 would wrap to 0.
        if (characters == UINT32_MAX)
        {
            ReleaseValue();
            return TypeEmpty;
        }
        return TakeCopy(bytes, characters, characters + 1, TypeString);
    }
    // Outside data cannot be made from a record: it is read as a byte array of its own.
    return TakeCopy(bytes, n, n, type == TypeCompound ? TypeCompound : TypeBytes);
}

// Makes two passes over the items. The first sums each item's data size plus RecordHeaderSize to
// allocate one block. The second writes each item as a header followed by its data, so itemAt must
// return the same items both times. Items of 4 and 0 bytes take 4 + 2 × RecordHeaderSize bytes.
template <class ItemAt> int32_t Variant::BuildCompound(uint32_t count, ItemAt itemAt)
{
    if (count == 0)
    {
        Adopt(nullptr, 0, TypeCompound);
        return TypeCompound;
    }
    // Summed in 64 bits, so many large items cannot wrap before the UINT32_MAX check.
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t n = 0;
        if (const Variant* item = itemAt(i))
        {
            item->GetData(n);
        }
        // A null item counts only its header and is written as an empty-type record.
        total += uint64_t(n) + RecordHeaderSize;
    }
    if (total > UINT32_MAX)
    {
        ReleaseValue();
        return TypeEmpty;
    }
    auto* block = static_cast<uint8_t*>(Allocate(uint32_t(total)));
    if (block == nullptr)
    {
        ReleaseValue();
        return TypeEmpty;
    }
    uint32_t offset = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Variant* item = itemAt(i);
        uint32_t n = 0;
        const uint8_t* data = item != nullptr ? item->GetData(n) : nullptr;
        // Every item gets its full header, also outside data without bytes that SerializeVariant
        // refuses, so no byte of the compound is left unwritten.
        WriteHeader(block + offset, n + RecordHeaderSize, item != nullptr ? item->GetType() : TypeEmpty);
        if (n > 0)
        {
            std::memcpy(block + offset + RecordHeaderSize, data, n);
        }
        // Each addition fits in 32 bits because the whole total was checked against UINT32_MAX.
        offset += n + RecordHeaderSize;
    }
    // Items are read before the old value goes, so a compound may contain a copy of itself.
    Adopt(block, uint32_t(total), TypeCompound);
    return TypeCompound;
}

int32_t Variant::SetCompound(const Variant* items, uint32_t count)
{
    // A null array gives the empty compound, whatever count says.
    if (items == nullptr)
    {
        count = 0;
    }
    return BuildCompound(count, [items](uint32_t i) { return items + i; });
}

int32_t Variant::SetCompound(const Variant* const* items, uint32_t count)
{
    if (items == nullptr)
    {
        count = 0;
    }
    // Entries of the pointer array may be null; each becomes a header-only empty record.
    return BuildCompound(count, [items](uint32_t i) { return items[i]; });
}

// Walks the records until ItemRecordSize returns 0, so a malformed tail ends the count early
// rather than failing. One whole record followed by 3 stray bytes counts 1.
uint32_t Variant::GetCompoundCount() const
{
    if (mType != TypeCompound)
    {
        return 0;
    }
    uint32_t count = 0;
    uint32_t offset = 0;
    while (const uint32_t size = ItemRecordSize(mData, mLength, offset))
    {
        ++count;
        offset += size;
    }
    return count;
}

int32_t Variant::GetCompoundItem(uint32_t index, Variant& out) const
{
    // out.Clear() below would destroy this compound before it was read, so the item is built in a
    // temporary and moved in.
    if (&out == this)
    {
        Variant item;
        const int32_t result = GetCompoundItem(index, item);
        out = static_cast<Variant&&>(item);
        return result;
    }
    // Cleared first, so every failure path leaves out empty.
    out.Clear();
    if (mType != TypeCompound || mLength <= 4)
    {
        return -1;
    }
    uint32_t offset = 0;
    // Skips index whole records; an index at or past the count returns -1.
    for (uint32_t i = 0; i < index; ++i)
    {
        const uint32_t size = ItemRecordSize(mData, mLength, offset);
        if (size == 0)
        {
            return -1;
        }
        offset += size;
    }
    if (ItemRecordSize(mData, mLength, offset) == 0)
    {
        return -1;
    }
    // An item whose record is refused reports the failure and leaves out empty, rather than passing
    // for an empty item.
    if (DeserializeVariant(out, mData + offset, mLength - offset) != 0)
    {
        out.Clear();
        return -1;
    }
    return 0;
}

// Writes a header of size, 1 and type, then the data. Returns the record size, or E_FAIL before
// writing anything when the buffer is null or too small, or the size exceeds INT32_MAX, which
// keeps the returned size positive as an int32_t.
int32_t SerializeVariant(const Variant& variant, void* buffer, uint32_t capacity)
{
    uint32_t n = 0;
    const uint8_t* data = variant.GetData(n);
    const int32_t type = variant.GetType();
    if (n == 0 && (type == Variant::TypeOutsideData || type == Variant::TypeOutsideDataHidden))
    {
        return E_FAIL;
    }
    const uint64_t size = uint64_t(n) + Variant::RecordHeaderSize;
    if (buffer == nullptr || capacity < size || size > uint64_t(INT32_MAX))
    {
        return E_FAIL;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    WriteHeader(out, uint32_t(size), type);
    if (n > 0)
    {
        std::memcpy(out + Variant::RecordHeaderSize, data, n);
    }
    return int32_t(size);
}

// Reads a record's size word, a word that must be 1, and a type word, then the payload. Returns 0,
// or E_FAIL. Bytes in available beyond the record's size are ignored, which lets GetCompoundItem
// pass the rest of a compound.
int32_t DeserializeVariant(Variant& variant, const void* record, uint32_t available)
{
    if (record == nullptr || available < Variant::RecordHeaderSize)
    {
        return E_FAIL;
    }
    const auto* bytes = static_cast<const uint8_t*>(record);
    const uint32_t size = ReadWord(bytes);
    if (size < Variant::RecordHeaderSize || size > available || ReadWord(bytes + 4) != 1)
    {
        return E_FAIL;
    }
    const uint32_t type = ReadWord(bytes + 8);
    if (type > uint32_t(Variant::TypeLast))
    {
        return E_FAIL;
    }
    // A record with no payload is accepted only as empty or as the empty compound; any other type
    // with no bytes is refused.
    if (size == Variant::RecordHeaderSize)
    {
        if (type == uint32_t(Variant::TypeEmpty))
        {
            variant.Clear();
            return 0;
        }
        if (type == uint32_t(Variant::TypeCompound))
        {
            variant.SetCompound(static_cast<const Variant*>(nullptr), 0);
            return 0;
        }
        return E_FAIL;
    }
    const int32_t result = variant.SetFromBytes(int32_t(type), bytes + Variant::RecordHeaderSize,
                                                size - Variant::RecordHeaderSize);
    // Success needs SetFromBytes to return the very type read. So an empty-type record with a
    // payload fails, as does any type it turns into another, such as outside data read as bytes.
    return type != uint32_t(Variant::TypeEmpty) && result == int32_t(type) ? 0 : E_FAIL;
}

} // namespace Orb
