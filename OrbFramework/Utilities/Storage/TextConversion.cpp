/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Each converter works on two
 * caller-owned cursors and moves them only past whole sequences it has written, so any stop leaves
 * both on the first unconverted sequence and the caller can resume after adding input or output
 * room. UTF-8 input is checked per sequence by IsLegalUTF8Sequence, using the length TrailingBytes
 * reads from the lead byte, and ASCII runs are widened eight bytes at a time. Neither direction
 * writes a partial sequence into the target.
 */
#include "OrbFramework/Utilities/Storage/TextConversion.h"

#include <cstring>

namespace Orb
{

namespace
{

// Lenient UTF-8 decoding writes U+FFFD in place of a decoded surrogate or a value past 0x10FFFF.
constexpr uint32_t kReplacementCharacter = 0xFFFD;
// A high unit D800..DBFF followed by a low unit DC00..DFFF together encode one code point from
// 0x10000 up.
constexpr uint32_t kHighSurrogateFirst = 0xD800;
constexpr uint32_t kHighSurrogateLast = 0xDBFF;
constexpr uint32_t kLowSurrogateFirst = 0xDC00;
constexpr uint32_t kLowSurrogateLast = 0xDFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

// How many continuation bytes a lead byte announces: 0 for ASCII and for stray continuation bytes,
// up to 5 for the old six-byte forms (which are never legal).
int TrailingBytes(unsigned char lead)
{
    // Example: E2 gives 2, while both 0x41 and 0x9A give 0, so a stray continuation byte is judged
    // alone as a one-byte sequence.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    // F8..FF announce 4 or 5 trailing bytes, and the resulting lengths 5 and 6 land in the
    // legality test's default case.
    if (lead < 0xFC)
        return 4;
    return 5;
}

// The caller must guarantee eight readable bytes. The memcpy needs no alignment, and the mask
// keeps each byte's top bit, which is clear only for ASCII.
bool IsAsciiBlock(const char* source)
{
    uint64_t word;
    std::memcpy(&word, source, 8);
    return (word & 0x8080808080808080ull) == 0;
}

} // namespace

bool IsLegalUTF8Sequence(const unsigned char* source, int length)
{
    unsigned char next;
    // The cases fall through from the last byte back to the lead, so a length-n sequence tests
    // bytes n-1 down to 0.
    switch (length)
    {
    default:
        return false;
    case 4:
        next = source[3];
        if (next < 0x80 || next > 0xBF)
            return false;
        [[fallthrough]];
    case 3:
        next = source[2];
        if (next < 0x80 || next > 0xBF)
            return false;
        [[fallthrough]];
    case 2:
        next = source[1];
        // Every continuation byte lies in 80..BF, also after the leads with a narrower range.
        if (next < 0x80 || next > 0xBF)
            return false;
        // Example: E0 80 80 (overlong zero) fails 80 < A0, ED A0 80 (D800) fails A0 > 9F, and F4
        // 90 80 80 (0x110000) fails 90 > 8F.
        switch (source[0])
        {
        case 0xE0: // overlong three-byte forms
            if (next < 0xA0)
                return false;
            break;
        case 0xED: // encoded surrogates
            if (next > 0x9F)
                return false;
            break;
        case 0xF0: // overlong four-byte forms
            if (next < 0x90)
                return false;
            break;
        case 0xF4: // above 0x10FFFF
            if (next > 0x8F)
                return false;
            break;
        default:
            if (next < 0x80)
                return false;
        }
        [[fallthrough]];
    case 1:
        // Stray continuation bytes and the overlong two-byte leads C0, C1.
        if (source[0] >= 0x80 && source[0] < 0xC2)
            return false;
    }
    // Leads F5..FF would start values above 0x10FFFF.
    return source[0] <= 0xF4;
}

ConversionResult ConvertUTF8ToUTF16(const char** sourceStart, const char* sourceEnd, char16_t** targetStart,
                                    char16_t* targetEnd, ConversionMode mode)
{
    ConversionResult result = ConversionResult::Ok;
    const char* source = *sourceStart;
    char16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        // Plain ASCII runs, eight bytes at a time.
        while (sourceEnd - source >= 8 && targetEnd - target >= 8 && IsAsciiBlock(source))
        {
            // The loop needs both bounds because it reads eight bytes and writes eight units, each
            // ASCII byte widening unchanged.
            for (int i = 0; i < 8; ++i)
                target[i] = static_cast<unsigned char>(source[i]);
            source += 8;
            target += 8;
        }
        if (source >= sourceEnd)
            break;
        const auto* bytes = reinterpret_cast<const unsigned char*>(source);
        const int trailing = TrailingBytes(bytes[0]);
        // The lead announces more bytes than remain, as with E2 82 at the very end. Source stays
        // on the lead so the caller can append the rest and resume.
        if (trailing >= sourceEnd - source)
        {
            result = ConversionResult::SourceExhausted;
            break;
        }
        if (!IsLegalUTF8Sequence(bytes, trailing + 1))
        {
            result = ConversionResult::SourceIllegal;
            break;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // Example: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        uint32_t codePoint = trailing == 0 ? bytes[0] : bytes[0] & (0x3Fu >> trailing);
        for (int i = 1; i <= trailing; ++i)
            codePoint = (codePoint << 6) | (bytes[i] & 0x3Fu);

        // The legality test already refuses surrogates and values above the last code point; the two
        // checks below keep the conversion sound on its own.
        if (codePoint >= kHighSurrogateFirst && codePoint <= kLowSurrogateLast)
        {
            if (mode == ConversionMode::Strict)
            {
                result = ConversionResult::SourceIllegal;
                break;
            }
            codePoint = kReplacementCharacter;
        }
        else if (codePoint > kLastCodePoint)
        {
            if (mode == ConversionMode::Strict)
            {
                result = ConversionResult::SourceIllegal;
                break;
            }
            codePoint = kReplacementCharacter;
        }

        // Room is checked before any unit is written, so TargetExhausted never leaves half a pair
        // behind.
        if (codePoint <= 0xFFFF)
        {
            if (target >= targetEnd)
            {
                result = ConversionResult::TargetExhausted;
                break;
            }
            *target++ = static_cast<char16_t>(codePoint);
        }
        else
        {
            if (targetEnd - target < 2)
            {
                result = ConversionResult::TargetExhausted;
                break;
            }
            // Example: 0x1F600 - 0x10000 = 0xF600. Its top ten bits 0x3D give D83D and its low ten
            // bits 0x200 give DE00.
            codePoint -= 0x10000;
            *target++ = static_cast<char16_t>((codePoint >> 10) + kHighSurrogateFirst);
            *target++ = static_cast<char16_t>((codePoint & 0x3FF) + kLowSurrogateFirst);
        }
        // Source advances only once the whole sequence is written, which keeps it on a sequence
        // boundary at every stop.
        source += trailing + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16ToUTF8(const char16_t** sourceStart, const char16_t* sourceEnd,
                                    char** targetStart, char* targetEnd, ConversionMode mode)
{
    ConversionResult result = ConversionResult::Ok;
    const char16_t* source = *sourceStart;
    char* target = *targetStart;
    while (source < sourceEnd)
    {
        // Every stop rewinds to this unit, so a pair is taken whole or not at all.
        const char16_t* sequenceStart = source;
        uint32_t codePoint = *source++;
        if (codePoint >= kHighSurrogateFirst && codePoint <= kHighSurrogateLast)
        {
            if (source >= sourceEnd)
            {
                // The low half may follow in the next piece of the source.
                source = sequenceStart;
                result = ConversionResult::SourceExhausted;
                break;
            }
            const uint32_t low = *source;
            if (low >= kLowSurrogateFirst && low <= kLowSurrogateLast)
            {
                // Example: D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
                codePoint = ((codePoint - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst) + 0x10000;
                ++source;
            }
            else if (mode == ConversionMode::Strict)
            {
                source = sequenceStart;
                result = ConversionResult::SourceIllegal;
                break;
            }
        }
        else if (mode == ConversionMode::Strict && codePoint >= kLowSurrogateFirst &&
                 codePoint <= kLowSurrogateLast)
        {
            source = sequenceStart;
            result = ConversionResult::SourceIllegal;
            break;
        }

        // In lenient mode an unpaired surrogate arrives here with its own value and takes the
        // three-byte form: D800 becomes ED A0 80. A four-byte example: 0x1F600 becomes F0 9F 98
        // 80.
        const int bytes = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        // Nothing of the sequence is written unless all of it fits.
        if (targetEnd - target < bytes)
        {
            source = sequenceStart;
            result = ConversionResult::TargetExhausted;
            break;
        }
        switch (bytes)
        {
        case 1:
            *target++ = static_cast<char>(codePoint);
            break;
        case 2:
            *target++ = static_cast<char>(0xC0 | (codePoint >> 6));
            *target++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            break;
        case 3:
            *target++ = static_cast<char>(0xE0 | (codePoint >> 12));
            *target++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            *target++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            break;
        default:
            *target++ = static_cast<char>(0xF0 | (codePoint >> 18));
            *target++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            *target++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            *target++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

} // namespace Orb
