// Reading the number at the start of a text the way the C runtime's atoi and atof read it: leading
// blanks, a sign, digits up to the first character that does not fit (for a float also a fraction and
// an exponent, with "." always), 0 when there is none. Independent of the process locale. The strings'
// ToInt and ToFloat read through these; the skin reader reads its attribute values through them in
// UTF-8, where every character these look at is the same single unit as in UTF-16.
#pragma once

#include <cstdint>
#include <string_view>

namespace Orb
{

// Saturates at the int32 range.
int32_t ReadLeadingInt(std::u16string_view text);
int32_t ReadLeadingInt(std::string_view text);
double ReadLeadingFloat(std::u16string_view text);
double ReadLeadingFloat(std::string_view text);

} // namespace Orb
