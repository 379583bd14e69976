/*
 * Classifies UTF-16 units and moves text positions so that a well-formed surrogate pair is treated
 * as one character. A pair counts only when a high unit is directly followed by a low unit inside
 * the text. A lone surrogate unit is stepped over as a character of its own. The stepping
 * functions clamp at 0 and at the length instead of failing on out-of-range positions.
 */
#include "OrbFramework/Controls/TextBox/TextCharacters.h"

namespace Orb
{

bool IsTextSpace(char16_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680)
        return true;
    if (c >= 0x2000 && c <= 0x200A)
        return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsTextPrintable(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    return c != 0x2028 && c != 0x2029 && c != 0xFFFE && c != 0xFFFF;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

namespace
{
// Whether a pair starts at pos.
bool PairAt(const WString& text, int32_t pos)
{
    // Both units must lie inside the text, so a high unit at the very end is not a pair.
    const int32_t length = int32_t(text.GetLength());
    return pos >= 0 && pos + 1 < length && IsHighSurrogate(text.GetData()[pos]) &&
           IsLowSurrogate(text.GetData()[pos + 1]);
}
} // namespace

int32_t CharacterStartAtOrBefore(const WString& text, int32_t pos)
{
    // Example: "a" followed by a pair at 1..2. Position 2 moves back to 1, while positions 1 and 3
    // stay as they are.
    return (pos > 0 && PairAt(text, pos - 1)) ? pos - 1 : pos;
}

int32_t PreviousCharacterStart(const WString& text, int32_t pos)
{
    if (pos <= 0)
        return 0;
    // With the same text, position 3 steps back over the whole pair to 1, and position 1 steps
    // back to 0.
    return (pos >= 2 && PairAt(text, pos - 2)) ? pos - 2 : pos - 1;
}

int32_t NextCharacterStart(const WString& text, int32_t pos)
{
    const int32_t length = int32_t(text.GetLength());
    if (pos >= length)
        return length;
    return PairAt(text, pos) ? pos + 2 : pos + 1;
}

int32_t WholeCharacterPrefix(const WString& text, int32_t units)
{
    const int32_t length = int32_t(text.GetLength());
    // units at or past the length gives the whole text, and units of 0 or less gives 0. Otherwise
    // a cut inside a pair drops the pair: with a pair at 1..2, units 2 gives 1.
    if (units >= length)
        return length;
    if (units <= 0)
        return 0;
    return CharacterStartAtOrBefore(text, units);
}

} // namespace Orb
