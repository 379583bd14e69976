#include "OrbFramework/Controls/NumericUpDown/DecimalText.h"

#include <cstdlib>
#include <locale.h>
#include <string>

namespace Orb
{

namespace
{
bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

double ReadDecimalNumber(const WString& text)
{
    const char16_t* data = text.GetData();
    const uint32_t length = text.GetLength();
    uint32_t i = 0;
    while (i < length && IsWhiteSpace(data[i]))
        ++i;
    // Only the characters that make the number are handed on, so the C library sees nothing else.
    std::string number;
    if (i < length && (data[i] == u'+' || data[i] == u'-'))
        number += char(data[i++]);
    size_t digits = 0;
    for (; i < length && IsDigit(data[i]); ++i, ++digits)
        number += char(data[i]);
    if (i < length && data[i] == u'.')
    {
        number += '.';
        for (++i; i < length && IsDigit(data[i]); ++i, ++digits)
            number += char(data[i]);
    }
    if (digits == 0)
        return 0.0;
    if (i < length && (data[i] == u'e' || data[i] == u'E'))
    {
        // An exponent counts only with at least one digit; "2e" and "2e+" read as 2.
        std::string exponent(1, 'e');
        uint32_t j = i + 1;
        if (j < length && (data[j] == u'+' || data[j] == u'-'))
            exponent += char(data[j++]);
        const uint32_t firstDigit = j;
        for (; j < length && IsDigit(data[j]); ++j)
            exponent += char(data[j]);
        if (j > firstDigit)
            number += exponent;
    }
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (classic == static_cast<locale_t>(nullptr))
        return std::strtod(number.c_str(), nullptr);
    return strtod_l(number.c_str(), nullptr, classic);
}

} // namespace Orb
