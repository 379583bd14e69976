#include "OrbFramework/Utilities/Storage/Utf8Text.h"

#include "OrbFramework/Utilities/Storage/TextConversion.h"

#include <string>

namespace Orb
{

namespace
{
constexpr char16_t kReplacement = 0xFFFD;

// Converts what is legal; at each fault appends one replacement and goes on after the byte at fault.
// Returns whether there was none.
bool Convert(std::string_view bytes, std::u16string& units)
{
    // Every byte gives at most one unit (a four-byte sequence gives two).
    units.assign(bytes.size(), u'\0');
    const char* source = bytes.data();
    const char* const end = source + bytes.size();
    char16_t* target = units.data();
    bool whole = true;
    while (source < end)
    {
        if (ConvertUTF8ToUTF16(&source, end, &target, units.data() + units.size(), ConversionMode::Lenient) ==
            ConversionResult::Ok)
            break;
        *target++ = kReplacement;
        ++source;
        whole = false;
    }
    units.resize(size_t(target - units.data()));
    for (char16_t& unit : units)
        if (unit == u'\0')
        {
            unit = kReplacement;
            whole = false;
        }
    return whole;
}
} // namespace

bool TextFromUTF8(std::string_view bytes, WString& text)
{
    std::u16string units;
    if (!Convert(bytes, units))
    {
        text.Empty();
        return false;
    }
    text = WString(units.c_str());
    return true;
}

WString TextFromUTF8Replacing(std::string_view bytes)
{
    std::u16string units;
    Convert(bytes, units);
    return WString(units.c_str());
}

} // namespace Orb
