// Conversion between UTF-8 and UTF-16 with the results and the lenient mode of the classic reference
// conversion: it stops at the start of the sequence it cannot convert and keeps what it converted.
//
// Lenient mode: UTF-16 to UTF-8 writes an unpaired surrogate as the three-byte sequence of its value
// (a high surrogate as the very last unit of the source still stops as SourceExhausted); UTF-8 to UTF-16
// stops at every sequence that is not legal UTF-8 (overlong forms, encoded surrogates, values above
// 0x10FFFF, five- and six-byte forms, stray continuation bytes). Strict mode also stops at unpaired
// surrogates. A surrogate pair becomes one four-byte sequence.
#pragma once

#include <cstdint>

namespace Orb
{

enum class ConversionResult : int32_t
{
    Ok = 0,
    SourceExhausted = 1, // a sequence is cut off at the end of the source
    TargetExhausted = 2,
    SourceIllegal = 3,
};

enum class ConversionMode
{
    Strict,
    Lenient,
};

// Both advance *source and *target past what was converted.
ConversionResult ConvertUTF8ToUTF16(const char** source, const char* sourceEnd, char16_t** target,
                                    char16_t* targetEnd, ConversionMode mode);
ConversionResult ConvertUTF16ToUTF8(const char16_t** source, const char16_t* sourceEnd, char** target,
                                    char* targetEnd, ConversionMode mode);

// Whether the length bytes from source form one legal UTF-8 sequence (length 1 to 4).
bool IsLegalUTF8Sequence(const unsigned char* source, int length);

} // namespace Orb
