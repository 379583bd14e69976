// Reading numbers from strings: the rules of the C runtime's atoi/atof family (leading blanks, a sign,
// digits up to the first character that does not fit), independent of the process locale.
#include "OrbFramework/Utilities/Storage/StringNumbers.h"

#include "OrbFramework/Utilities/Storage/String.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <type_traits>

namespace Orb
{

namespace
{

template <class C> bool IsBlank(C c)
{
    return c == C(' ') || c == C('\t') || c == C('\n') || c == C('\v') || c == C('\f') || c == C('\r');
}

// Longer numbers than this are not numbers anyone writes; the rest of such a text is ignored.
constexpr uint32_t kMaxNumberText = 4096;

template <class C> int32_t LeadingInt(std::basic_string_view<C> text)
{
    const size_t length = text.size();
    size_t i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == C('-') || text[i] == C('+')))
        negative = text[i++] == C('-');
    int64_t value = 0;
    for (; i < length && text[i] >= C('0') && text[i] <= C('9'); ++i)
    {
        value = value * 10 + (text[i] - C('0'));
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1; // saturate; keep reading the digits
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

template <class C> double LeadingFloat(std::basic_string_view<C> text)
{
    const size_t length = text.size();
    size_t i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;
    // The C library parses; it sees only the ASCII prefix, so anything else ends the number.
    char ascii[kMaxNumberText + 1];
    uint32_t count = 0;
    for (; i < length && count < kMaxNumberText; ++i)
    {
        const auto unit = static_cast<std::make_unsigned_t<C>>(text[i]);
        if (unit == 0 || unit >= 0x80)
            break;
        ascii[count++] = static_cast<char>(unit);
    }
    ascii[count] = 0;
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (classic == static_cast<locale_t>(nullptr))
        return std::strtod(ascii, nullptr);
    return strtod_l(ascii, nullptr, classic);
}

} // namespace

int32_t ReadLeadingInt(std::u16string_view text)
{
    return LeadingInt(text);
}

int32_t ReadLeadingInt(std::string_view text)
{
    return LeadingInt(text);
}

double ReadLeadingFloat(std::u16string_view text)
{
    return LeadingFloat(text);
}

double ReadLeadingFloat(std::string_view text)
{
    return LeadingFloat(text);
}

template <class C, class O> int32_t StringT<C, O>::ToInt() const
{
    return ReadLeadingInt(std::basic_string_view<C>(GetData(), GetLength()));
}

template <class C, class O> double StringT<C, O>::ToFloat() const
{
    return ReadLeadingFloat(std::basic_string_view<C>(GetData(), GetLength()));
}

template int32_t WString::ToInt() const;
template int32_t NString::ToInt() const;
template double WString::ToFloat() const;
template double NString::ToFloat() const;

} // namespace Orb
