#include "DeviceControl/Cache/VariantOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace Orb
{

namespace
{

constexpr long double kTwoTo63 = 9223372036854775808.0L;
constexpr long double kTwoTo64 = 18446744073709551616.0L;

bool IsFloating(int32_t type)
{
    return type == Variant::TypeFloat || type == Variant::TypeDouble;
}

bool IsSignedInteger(int32_t type)
{
    return type == Variant::TypeInt8 || type == Variant::TypeInt16 || type == Variant::TypeInt32 ||
           type == Variant::TypeInt64;
}

bool IsNegative(const Variant& value)
{
    const int32_t type = value.GetType();
    if (IsSignedInteger(type))
        return value.GetInt64() < 0;
    if (IsFloating(type))
        return value.GetDouble() < 0.0;
    return false;
}

// Shorter first, then the first differing byte (unsigned); equal strings are not less.
bool IsByteStringLess(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength)
{
    if (aLength != bLength)
        return aLength < bLength;
    if (aLength == 0)
        return false;
    return std::memcmp(a, b, aLength) < 0;
}

// The bytes a variant is compared by when the types differ and one is above 11: the data of the
// larger types, the eight bytes of the value field of the numbers.
struct ComparedBytes
{
    explicit ComparedBytes(const Variant& value)
    {
        uint32_t length = 0;
        const uint8_t* data = value.GetData(length);
        if (value.GetType() > Variant::TypeUInt64)
        {
            bytes = data;
            count = length;
            return;
        }
        inlineValue.fill(0);
        if (data != nullptr)
            std::memcpy(inlineValue.data(), data, std::min<uint32_t>(length, 8));
        bytes = inlineValue.data();
        count = 8;
    }
    ComparedBytes(const ComparedBytes&) = delete;
    ComparedBytes& operator=(const ComparedBytes&) = delete;

    std::array<uint8_t, 8> inlineValue{};
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
};

// A floating-point value against an integer, exactly: a long double holds every 64-bit integer and every
// double, so no rounding decides the order.
bool IsFloatingLessThanInteger(long double floating, const Variant& integer, bool integerIsNegative)
{
    if (floating < -kTwoTo63)
        return true;
    if (floating >= kTwoTo64)
        return false;
    const long double other = integerIsNegative ? static_cast<long double>(integer.GetInt64())
                                                : static_cast<long double>(integer.GetUInt64());
    return floating < other;
}

bool IsIntegerLessThanFloating(const Variant& integer, bool integerIsNegative, long double floating)
{
    if (floating < -kTwoTo63)
        return false;
    if (floating >= kTwoTo64)
        return true;
    const long double own = integerIsNegative ? static_cast<long double>(integer.GetInt64())
                                              : static_cast<long double>(integer.GetUInt64());
    return own < floating;
}

bool IsSameTypeLess(const Variant& a, const Variant& b)
{
    switch (a.GetType())
    {
    case Variant::TypeBool:
        return a.GetUInt8() < b.GetUInt8();
    case Variant::TypeInt8:
    case Variant::TypeInt16:
    case Variant::TypeInt32:
    case Variant::TypeInt64:
        return a.GetInt64() < b.GetInt64();
    case Variant::TypeUInt8:
    case Variant::TypeUInt16:
    case Variant::TypeUInt32:
    case Variant::TypeUInt64:
        return a.GetUInt64() < b.GetUInt64();
    case Variant::TypeFloat:
        return a.GetFloat() < b.GetFloat();
    case Variant::TypeDouble:
        return a.GetDouble() < b.GetDouble();
    case Variant::TypeOutsideData:
    case Variant::TypeOutsideDataHidden:
    {
        uint32_t aLength = 0;
        uint32_t bLength = 0;
        const uint8_t* aData = a.GetData(aLength);
        const uint8_t* bData = b.GetData(bLength);
        if (aLength != bLength)
            return aLength < bLength;
        return std::less<const uint8_t*>()(aData, bData);
    }
    case Variant::TypeBytes:
    case Variant::TypeString:
    {
        uint32_t aLength = 0;
        uint32_t bLength = 0;
        const uint8_t* aData = a.GetData(aLength);
        const uint8_t* bData = b.GetData(bLength);
        return IsByteStringLess(aData, aLength, bData, bLength);
    }
    case Variant::TypeCompound:
    {
        const uint32_t aCount = a.GetCompoundCount();
        const uint32_t bCount = b.GetCompoundCount();
        const uint32_t common = std::min(aCount, bCount);
        for (uint32_t i = 0; i < common; ++i)
        {
            Variant aItem;
            Variant bItem;
            a.GetCompoundItem(i, aItem);
            b.GetCompoundItem(i, bItem);
            if (aItem != bItem)
                return IsVariantLess(aItem, bItem);
        }
        return aCount < bCount;
    }
    default:
        return false;
    }
}

} // namespace

bool IsVariantLess(const Variant& a, const Variant& b)
{
    const int32_t aType = a.GetType();
    const int32_t bType = b.GetType();
    if (aType == bType)
        return IsSameTypeLess(a, b);
    if (aType == Variant::TypeEmpty || bType == Variant::TypeEmpty)
        return aType < bType;
    if (aType <= Variant::TypeDouble && bType <= Variant::TypeDouble)
        return a.GetDouble() < b.GetDouble();
    if (aType <= Variant::TypeUInt64 && bType <= Variant::TypeUInt64)
    {
        const bool aNegative = IsNegative(a);
        const bool bNegative = IsNegative(b);
        if (aNegative != bNegative)
            return aNegative;
        if (IsFloating(aType))
            return IsFloatingLessThanInteger(a.GetDouble(), b, bNegative);
        if (IsFloating(bType))
            return IsIntegerLessThanFloating(a, aNegative, b.GetDouble());
        // Two integers of the same sign: exact, in the width that holds both.
        return aNegative ? a.GetInt64() < b.GetInt64() : a.GetUInt64() < b.GetUInt64();
    }
    const ComparedBytes aBytes(a);
    const ComparedBytes bBytes(b);
    return IsByteStringLess(aBytes.bytes, aBytes.count, bBytes.bytes, bBytes.count);
}

} // namespace Orb
