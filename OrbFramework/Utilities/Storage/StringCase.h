// Case mapping without a locale: the simple Unicode mapping of single UTF-16 code units of the Basic
// Multilingual Plane (one unit to one unit); surrogates and units without a mapping stay unchanged.
// Narrow text maps ASCII letters only, byte by byte.
#pragma once

#include <cstdint>

namespace Orb
{

namespace CaseMappingDetail
{
char16_t MapLowerFromTable(char16_t unit);
char16_t MapUpperFromTable(char16_t unit);
} // namespace CaseMappingDetail

inline char16_t ToLowerUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    return CaseMappingDetail::MapLowerFromTable(unit);
}

inline char16_t ToUpperUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
    return CaseMappingDetail::MapUpperFromTable(unit);
}

inline char ToLowerUnit(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

inline char ToUpperUnit(char byte)
{
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : byte;
}

// Case-insensitive ordinal comparison of two zero-terminated texts: both mapped to lower case unit by
// unit. Negative, 0 or positive; a null text counts as empty.
int32_t CompareNoCase(const char16_t* a, const char16_t* b);
int32_t CompareNoCase(const char* a, const char* b);

} // namespace Orb
