// The readers of attribute values in the skin and string-table documents.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include "OrbFramework/Utilities/Storage/StringNumbers.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace Orb
{

namespace
{

int32_t HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A double as the nearest single-precision value; beyond the float range it becomes infinite, never
// an undefined conversion.
float ToSingle(double value)
{
    if (std::isnan(value))
        return float(value);
    if (value > double(FLT_MAX))
        return HUGE_VALF;
    if (value < -double(FLT_MAX))
        return -HUGE_VALF;
    return float(value);
}

} // namespace

// The readers take the value in UTF-8 as the parser gave it: keywords and numbers are ASCII, so they
// read the same there as in the wide text; only the string reader converts.

bool LControlFactory::GetStringAttribute(const XmlAttributes& attributes, const char16_t* name,
                                         WString& value)
{
    const char* found = attributes.Find(name);
    if (found == nullptr)
        return false;
    value = WString(found);
    return true;
}

bool LControlFactory::GetBoolAttribute(const XmlAttributes& attributes, const char16_t* name, bool& value)
{
    const char* found = attributes.Find(name);
    if (found == nullptr)
        return false;
    value = std::strcmp(found, "True") == 0;
    return true;
}

bool LControlFactory::GetFloatAttribute(const XmlAttributes& attributes, const char16_t* name, float& value)
{
    const char* found = attributes.Find(name);
    if (found == nullptr)
        return false;
    value = ToSingle(ReadLeadingFloat(found));
    return true;
}

bool LControlFactory::GetIntAttribute(const XmlAttributes& attributes, const char16_t* name, int32_t& value)
{
    const char* text = attributes.Find(name);
    if (text == nullptr)
        return false;
    if (text[0] == '0' && text[1] == 'x')
    {
        // Only a lower-case x makes a code, and only four digits of it count.
        int32_t code = 0;
        for (int i = 2; i < 6; ++i)
        {
            const int32_t digit = HexDigit(text[i]);
            if (digit < 0)
                break;
            code = code * 16 + digit;
        }
        value = code;
        return true;
    }
    value = ReadLeadingInt(text);
    return true;
}

bool LControlFactory::GetDecimalAttribute(const XmlAttributes& attributes, const char16_t* name,
                                          int32_t& value)
{
    const char* found = attributes.Find(name);
    if (found == nullptr)
        return false;
    value = ReadLeadingInt(found);
    return true;
}

} // namespace Orb
