// What the text box asks of a UTF-16 unit: whether it is white space, whether it may be typed, and how
// far one character reaches (a surrogate pair is one character of two units). Decided by Unicode
// itself, never by the process locale, so an accented letter types the same everywhere.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>

namespace Orb
{

// Unicode White_Space (tab, line breaks, the space characters of the Zs category, U+0085).
bool IsTextSpace(char16_t c);
// Anything but a control character (Cc), a line or paragraph separator and the noncharacters
// U+FFFE/U+FFFF. Surrogate units count as printable: a pair is typed unit by unit.
bool IsTextPrintable(char16_t c);
bool IsHighSurrogate(char16_t c);
bool IsLowSurrogate(char16_t c);

// The position one character before / after pos (0..length), stepping over a surrogate pair whole.
int32_t PreviousCharacterStart(const WString& text, int32_t pos);
int32_t NextCharacterStart(const WString& text, int32_t pos);
// pos moved back to the start of the character it lies inside (the pair's first unit).
int32_t CharacterStartAtOrBefore(const WString& text, int32_t pos);
// The longest prefix of at most units units that does not end inside a surrogate pair.
int32_t WholeCharacterPrefix(const WString& text, int32_t units);

} // namespace Orb
