#include "DeviceControl/Cache/VariantOrder.h"
#include "OrbFramework/Utilities/Storage/CompoundCursor.h"

#include <algorithm>
#include <array>
#include <cmath>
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

bool IsNotANumber(const Variant& value)
{
    return IsFloating(value.GetType()) && std::isnan(value.GetDouble());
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

// 0 nothing, 1 every number (boolean to unsigned 64-bit), else the type itself.
int32_t TypeClass(int32_t type)
{
    if (type == Variant::TypeEmpty)
        return 0;
    if (type <= Variant::TypeUInt64)
        return 1;
    return type;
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
        CompoundCursor aItems(a);
        CompoundCursor bItems(b);
        Variant aItem;
        Variant bItem;
        while (!aItems.AtEnd() && !bItems.AtEnd())
        {
            aItems.Next(aItem);
            bItems.Next(bItem);
            if (aItem != bItem)
                return IsVariantLess(aItem, bItem);
        }
        return aItems.AtEnd() && !bItems.AtEnd();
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
    // The type class decides first: nothing, then numbers, then each data type on its own. Numbers
    // and data are never compared by value across the classes, as a number's bytes do not sort as its
    // value does.
    const int32_t aClass = TypeClass(aType);
    const int32_t bClass = TypeClass(bType);
    if (aClass != bClass)
        return aClass < bClass;
    if (aClass == 1)
    {
        // A number that is not one sorts after all that are, or nothing would be transitive.
        const bool aNotANumber = IsNotANumber(a);
        const bool bNotANumber = IsNotANumber(b);
        if (aNotANumber || bNotANumber)
            return !aNotANumber && bNotANumber;
    }
    if (aType == bType)
        return IsSameTypeLess(a, b);
    if (aType <= Variant::TypeDouble && bType <= Variant::TypeDouble)
        return a.GetDouble() < b.GetDouble();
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

} // namespace Orb
