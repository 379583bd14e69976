// How the numeric field reads a typed or pasted text as a number.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

namespace Orb
{

// The decimal number at the start of the text: leading white space, an optional sign, digits with an
// optional decimal point, an optional exponent; reading stops at the first character that does not
// fit, and a text without a number gives 0. Hexadecimal, "inf" and "nan" are no numbers here: a pasted
// "0x10" reads as 0, not 16, and "nan" as 0, not the field's maximum.
double ReadDecimalNumber(const WString& text);

} // namespace Orb
