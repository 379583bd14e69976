/*
 * Holds the variant's storage. Number kinds keep their bytes inline in the 64-bit field, outside
 * data keeps a borrowed pointer, and the byte, string and compound kinds own a block obtained and
 * freed through the virtual Allocate and Free. Every setter and Assign first releases the old
 * value through ReleaseValue. Moves hand the fields over and leave the source empty, while copies
 * duplicate owned blocks.
 */
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/Utilities/Storage/Allocator.h"

#include <cstring>

namespace Orb
{

// Outside data shares the union with mBits, so a pointer must fit in the eight bytes the numbers
// use.
static_assert(sizeof(void*) <= 8, "the value field holds a pointer");

Variant::Variant(const Variant& source)
{
    Assign(source);
}

Variant::Variant(Variant&& source) noexcept
{
    TakeValue(source);
}

Variant& Variant::operator=(const Variant& source)
{
    Assign(source);
    return *this;
}

Variant& Variant::operator=(Variant&& source) noexcept
{
    // Without this check a self-move would release the value and then take back the emptied
    // fields.
    if (this != &source)
    {
        ReleaseValue();
        TakeValue(source);
    }
    return *this;
}

Variant::~Variant()
{
    ReleaseValue();
}

void* Variant::Allocate(uint32_t size)
{
    return GetSystemAllocator().Allocate(size);
}

void Variant::Free(void* block)
{
    GetSystemAllocator().Free(block);
}

void Variant::ReleaseValue()
{
    // An owned type can hold a null block, because Assign copies a zero-length block without
    // allocating one.
    if (OwnsBlock() && mData != nullptr)
    {
        Free(const_cast<uint8_t*>(mData));
    }
    mBits = 0;
    mLength = 0;
    mType = TypeEmpty;
}

void Variant::TakeValue(Variant& source)
{
    // The block moves with its owner: a moved-from variant is empty, so the block is never shared.
    mBits = source.mBits;
    mLength = source.mLength;
    mType = source.mType;
    source.mBits = 0;
    source.mLength = 0;
    source.mType = TypeEmpty;
}

void Variant::Clear()
{
    ReleaseValue();
}

namespace
{
// Example: BitsOf(int8_t(-1)) sets only the first byte to 0xFF, without sign extension, and the
// wider getters sign-extend again when they read an int8.
template <class T> uint64_t BitsOf(T value)
{
    static_assert(sizeof(T) <= 8);
    uint64_t bits = 0; // the bytes above the value stay zero
    std::memcpy(&bits, &value, sizeof(T));
    return bits;
}
} // namespace

void Variant::SetNumber(int32_t type, uint64_t bits)
{
    // Releasing first frees any owned block and leaves the length at 0, which number kinds keep.
    ReleaseValue();
    mBits = bits;
    mType = type;
}

void Variant::SetBool(bool value)
{
    SetNumber(TypeBool, value ? 1 : 0);
}

void Variant::SetInt8(int8_t value)
{
    SetNumber(TypeInt8, BitsOf(value));
}

void Variant::SetUInt8(uint8_t value)
{
    SetNumber(TypeUInt8, BitsOf(value));
}

void Variant::SetInt16(int16_t value)
{
    SetNumber(TypeInt16, BitsOf(value));
}

void Variant::SetUInt16(uint16_t value)
{
    SetNumber(TypeUInt16, BitsOf(value));
}

void Variant::SetInt32(int32_t value)
{
    SetNumber(TypeInt32, BitsOf(value));
}

void Variant::SetUInt32(uint32_t value)
{
    SetNumber(TypeUInt32, BitsOf(value));
}

void Variant::SetFloat(float value)
{
    SetNumber(TypeFloat, BitsOf(value));
}

void Variant::SetDouble(double value)
{
    SetNumber(TypeDouble, BitsOf(value));
}

void Variant::SetInt64(int64_t value)
{
    SetNumber(TypeInt64, BitsOf(value));
}

void Variant::SetUInt64(uint64_t value)
{
    SetNumber(TypeUInt64, value);
}

void Variant::SetOutsideData(int32_t type, const void* data, uint32_t length)
{
    ReleaseValue();
    // The old value is already released, so any other type code leaves the variant empty.
    if (type != TypeOutsideData && type != TypeOutsideDataHidden)
    {
        return;
    }
    // Only the pointer is kept, and Assign copies it as well, so the bytes must outlive this
    // variant and every copy of it.
    mData = static_cast<const uint8_t*>(data);
    mLength = length;
    mType = type;
}

int32_t Variant::Assign(const Variant& source)
{
    if (&source == this)
    {
        return mType;
    }
    // Example: a 10-byte string assigned over a 10-byte array is copied into the existing block
    // and only the type changes.
    if (source.OwnsBlock() && OwnsBlock() && source.mLength == mLength && mLength > 0)
    {
        // The same size: the block already held takes the copy.
        std::memcpy(const_cast<uint8_t*>(mData), source.mData, mLength);
        mType = source.mType;
        return mType;
    }
    ReleaseValue();
    if (!source.OwnsBlock())
    {
        // Values and outside data are copied as they are: outside data stays shared, never owned.
        mBits = source.mBits;
        mLength = source.mLength;
        mType = source.mType;
        return mType;
    }
    // A zero-length owned source gets no block, so the pointer stays null from ReleaseValue.
    if (source.mLength > 0)
    {
        auto* block = static_cast<uint8_t*>(Allocate(source.mLength));
        if (block == nullptr)
        {
            // Left as a valid empty variant: type 0 with length 0.
            return TypeEmpty;
        }
        std::memcpy(block, source.mData, source.mLength);
        mData = block;
    }
    mLength = source.mLength;
    mType = source.mType;
    return mType;
}

bool Variant::operator==(const Variant& other) const
{
    if (mType != other.mType)
    {
        return false;
    }
    switch (mType)
    {
    case TypeEmpty:
        return true;
    case TypeBool:
    case TypeInt8:
    case TypeUInt8:
        return uint8_t(mBits) == uint8_t(other.mBits);
    case TypeInt16:
    case TypeUInt16:
        return uint16_t(mBits) == uint16_t(other.mBits);
    case TypeInt32:
    case TypeUInt32:
        return uint32_t(mBits) == uint32_t(other.mBits);
    // These compare by value, not by bits, so NaN differs from itself and 0.0 equals -0.0.
    case TypeFloat:
        return GetFloat() == other.GetFloat();
    case TypeDouble:
        return GetDouble() == other.GetDouble();
    case TypeInt64:
    case TypeUInt64:
        return mBits == other.mBits;
    case TypeOutsideData:
    case TypeOutsideDataHidden:
        // The contents are not compared.
        return mData == other.mData && mLength == other.mLength;
    case TypeBytes:
    case TypeString:
    case TypeCompound:
        return mLength == other.mLength && (mLength == 0 || std::memcmp(mData, other.mData, mLength) == 0);
    default:
        return false;
    }
}

const uint8_t* Variant::GetData(uint32_t& length) const
{
    switch (mType)
    {
    case TypeBool:
    case TypeInt8:
    case TypeUInt8:
        length = 1;
        // Points into the variant's own field, so it is valid only while the variant lives, and
        // its bytes change with the next setter.
        return reinterpret_cast<const uint8_t*>(&mBits);
    case TypeInt16:
    case TypeUInt16:
        length = 2;
        return reinterpret_cast<const uint8_t*>(&mBits);
    case TypeInt32:
    case TypeUInt32:
    case TypeFloat:
        length = 4;
        return reinterpret_cast<const uint8_t*>(&mBits);
    case TypeDouble:
    case TypeInt64:
    case TypeUInt64:
        length = 8;
        return reinterpret_cast<const uint8_t*>(&mBits);
    case TypeOutsideData:
    case TypeOutsideDataHidden:
    case TypeBytes:
    case TypeString:
    case TypeCompound:
        length = mLength;
        return mData;
    default:
        length = 0;
        return nullptr;
    }
}

const uint8_t* Variant::GetConstData(uint32_t& length) const
{
    // GetData still hands these two types out.
    if (mType == TypeOutsideDataHidden || mType == TypeCompound)
    {
        length = 0;
        return nullptr;
    }
    return GetData(length);
}

const char* Variant::GetString() const
{
    return mType == TypeString ? reinterpret_cast<const char*>(mData) : nullptr;
}

} // namespace Orb
