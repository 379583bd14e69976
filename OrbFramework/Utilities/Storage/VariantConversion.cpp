// The variant's typed getters: every kind converts to every number, rounding halves away from zero
// and giving the integer-indefinite value for what does not fit.
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cmath>
#include <cstring>

namespace Orb
{

namespace
{

constexpr int32_t Int32Indefinite = INT32_MIN;
constexpr int64_t Int64Indefinite = INT64_MIN;
constexpr double TwoPow31 = 2147483648.0;
constexpr double TwoPow63 = 9223372036854775808.0;
constexpr double TwoPow64 = 18446744073709551616.0;

// The half added or taken away before truncation: x + 0.5 for 0, positive values and NaN, x - 0.5
// for negative ones.
double HalfAway(double x)
{
    return x < 0.0 ? x - 0.5 : x + 0.5;
}

float HalfAwaySingle(float x)
{
    return x < 0.0f ? x - 0.5f : x + 0.5f;
}

// Truncation toward zero into 32 bits; NaN and values outside the range give 0x80000000.
int32_t TruncateToInt32(double y)
{
    if (!(y > -TwoPow31 - 1.0 && y < TwoPow31))
    {
        return Int32Indefinite;
    }
    return int32_t(y);
}

int64_t TruncateToInt64(double y)
{
    if (!(y >= -TwoPow63 && y < TwoPow63))
    {
        return Int64Indefinite;
    }
    return int64_t(y);
}

// Unsigned 64-bit reading of a half-adjusted value: its integer part from 2^63 on, the two's
// complement of the signed conversion below. NaN gives 0x8000000000000000 like the signed
// conversion; values of 2^64 and more saturate at all bits set.
uint64_t TruncateToUInt64(double y)
{
    if (std::isnan(y))
    {
        return uint64_t(Int64Indefinite);
    }
    if (y >= TwoPow64)
    {
        return UINT64_MAX;
    }
    if (y >= TwoPow63)
    {
        return uint64_t(y);
    }
    return uint64_t(TruncateToInt64(y));
}

float FloatOf(uint64_t bits)
{
    float value;
    const uint32_t low = uint32_t(bits);
    std::memcpy(&value, &low, sizeof value);
    return value;
}

double DoubleOf(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The half-adjusted value of a float or double as the 64-bit getters take it: a float gets its half
// in single precision.
double HalfAway64(int32_t type, uint64_t bits)
{
    return type == Variant::TypeFloat ? double(HalfAwaySingle(FloatOf(bits))) : HalfAway(DoubleOf(bits));
}

double HalfAway32(int32_t type, uint64_t bits)
{
    return HalfAway(type == Variant::TypeFloat ? double(FloatOf(bits)) : DoubleOf(bits));
}

bool IsFloating(int32_t type)
{
    return type == Variant::TypeFloat || type == Variant::TypeDouble;
}

bool IsByteData(int32_t type)
{
    return type >= Variant::TypeOutsideData && type <= Variant::TypeBytes;
}

// A number kind in the floating type asked for, each converted straight to it (an int64 rounds once
// to float, not through double); false, leaving the value alone, for the kinds that are not numbers.
template <typename Real> bool RealOfNumber(int32_t type, uint64_t bits, Real& value)
{
    switch (type)
    {
    case Variant::TypeBool:
    case Variant::TypeUInt8:
    case Variant::TypeUInt16:
    case Variant::TypeUInt32:
    case Variant::TypeUInt64:
        value = Real(bits);
        return true;
    case Variant::TypeInt8:
        value = Real(int8_t(bits));
        return true;
    case Variant::TypeInt16:
        value = Real(int16_t(bits));
        return true;
    case Variant::TypeInt32:
        value = Real(int32_t(bits));
        return true;
    case Variant::TypeInt64:
        value = Real(int64_t(bits));
        return true;
    case Variant::TypeFloat:
        value = Real(FloatOf(bits));
        return true;
    case Variant::TypeDouble:
        value = Real(DoubleOf(bits));
        return true;
    default:
        return false;
    }
}

} // namespace

uint64_t Variant::ReadDataLittleEndian(uint32_t width) const
{
    // A byte array shorter than the getter's width is read only within its bytes, as if the missing
    // high bytes were zero.
    const uint32_t available = mLength < width ? mLength : width;
    if (mData == nullptr || available == 0)
    {
        return 0;
    }
    uint64_t value = 0;
    for (uint32_t i = 0; i < available; ++i)
    {
        value |= uint64_t(mData[i]) << (8 * i);
    }
    return value;
}

bool Variant::GetBool() const
{
    switch (mType)
    {
    case TypeBool:
    case TypeInt8:
    case TypeUInt8:
        return uint8_t(mBits) != 0;
    case TypeInt16:
    case TypeUInt16:
        return uint16_t(mBits) != 0;
    case TypeInt32:
    case TypeUInt32:
        return uint32_t(mBits) != 0;
    case TypeInt64:
    case TypeUInt64:
        return mBits != 0;
    case TypeFloat:
        return !(FloatOf(mBits) == 0.0f);
    case TypeDouble:
        return !(DoubleOf(mBits) == 0.0);
    case TypeOutsideData:
    case TypeOutsideDataHidden:
        return mData != nullptr;
    case TypeBytes:
    case TypeCompound:
        return mLength != 0;
    case TypeString:
        return mLength > 1;
    default:
        return false;
    }
}

uint8_t Variant::GetUInt8() const
{
    if (mType == TypeBool)
    {
        return uint8_t(mBits) != 0 ? 1 : 0;
    }
    if (mType > TypeEmpty && mType <= TypeUInt64 && !IsFloating(mType))
    {
        return uint8_t(mBits);
    }
    if (IsFloating(mType))
    {
        return uint8_t(TruncateToInt32(HalfAway32(mType, mBits)));
    }
    if (IsByteData(mType))
    {
        return uint8_t(ReadDataLittleEndian(1));
    }
    if (mType == TypeString)
    {
        return uint8_t(mLength - 1);
    }
    return 0;
}

int8_t Variant::GetInt8() const
{
    return int8_t(GetUInt8());
}

int16_t Variant::GetInt16() const
{
    switch (mType)
    {
    case TypeBool:
        return int16_t(uint8_t(mBits));
    case TypeInt8:
        return int16_t(int8_t(mBits));
    case TypeUInt8:
    case TypeInt16:
    case TypeUInt16:
    case TypeInt32:
    case TypeUInt32:
    case TypeInt64:
    case TypeUInt64:
        return int16_t(uint16_t(mBits));
    case TypeFloat:
    case TypeDouble:
        return int16_t(uint16_t(TruncateToInt32(HalfAway32(mType, mBits))));
    case TypeOutsideData:
    case TypeOutsideDataHidden:
    case TypeBytes:
        return int16_t(uint16_t(ReadDataLittleEndian(2)));
    case TypeString:
        return int16_t(uint16_t(mLength - 1));
    default:
        return 0;
    }
}

uint16_t Variant::GetUInt16() const
{
    // As GetInt16, except that an int8 is not sign-extended.
    if (mType == TypeInt8)
    {
        return uint16_t(uint8_t(mBits));
    }
    return uint16_t(GetInt16());
}

int32_t Variant::GetInt32() const
{
    switch (mType)
    {
    case TypeBool:
        return int32_t(uint8_t(mBits));
    case TypeInt8:
        return int32_t(int8_t(mBits));
    case TypeInt16:
        return int32_t(int16_t(mBits));
    case TypeUInt8:
    case TypeUInt16:
    case TypeInt32:
    case TypeUInt32:
    case TypeInt64:
    case TypeUInt64:
        return int32_t(uint32_t(mBits));
    case TypeFloat:
    case TypeDouble:
        return TruncateToInt32(HalfAway32(mType, mBits));
    case TypeOutsideData:
    case TypeOutsideDataHidden:
    case TypeBytes:
        return int32_t(uint32_t(ReadDataLittleEndian(4)));
    case TypeString:
        return int32_t(mLength - 1);
    default:
        return 0;
    }
}

uint32_t Variant::GetUInt32() const
{
    if (IsFloating(mType))
    {
        // The low 32 bits of the 64-bit conversion, so -1.0 gives 0xFFFFFFFF and 3e9 stays 3e9.
        return uint32_t(uint64_t(TruncateToInt64(HalfAway32(mType, mBits))));
    }
    return uint32_t(GetInt32());
}

int64_t Variant::GetInt64() const
{
    switch (mType)
    {
    case TypeBool:
        return int64_t(uint8_t(mBits));
    case TypeInt8:
        return int64_t(int8_t(mBits));
    case TypeInt16:
        return int64_t(int16_t(mBits));
    case TypeInt32:
        return int64_t(int32_t(mBits));
    case TypeUInt8:
    case TypeUInt16:
    case TypeUInt32:
    case TypeInt64:
    case TypeUInt64:
        return int64_t(mBits);
    case TypeFloat:
    case TypeDouble:
        return TruncateToInt64(HalfAway64(mType, mBits));
    case TypeOutsideData:
    case TypeOutsideDataHidden:
    case TypeBytes:
        return int64_t(ReadDataLittleEndian(8));
    case TypeString:
        return int64_t(mLength - 1);
    default:
        return 0;
    }
}

uint64_t Variant::GetUInt64() const
{
    if (IsFloating(mType))
    {
        return TruncateToUInt64(HalfAway64(mType, mBits));
    }
    return uint64_t(GetInt64());
}

double Variant::GetDouble() const
{
    double value = 0.0;
    if (!RealOfNumber(mType, mBits, value) && (IsByteData(mType) || mType == TypeString))
    {
        value = double(GetInt64());
    }
    return value;
}

float Variant::GetFloat() const
{
    // Bytes and strings go through the 32-bit reading here, the 64-bit one for a double.
    float value = 0.0f;
    if (!RealOfNumber(mType, mBits, value) && (IsByteData(mType) || mType == TypeString))
    {
        value = float(GetInt32());
    }
    return value;
}

} // namespace Orb
