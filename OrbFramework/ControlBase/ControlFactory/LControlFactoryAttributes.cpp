// The readers of attribute values in the skin and string-table documents.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include <cfloat>
#include <cmath>

namespace Orb
{

namespace
{

const WString* FindAttribute(const XmlAttributes& attributes, const char16_t* name)
{
    const auto found = attributes.find(std::u16string_view(name));
    return found == attributes.end() ? nullptr : &found->second;
}

int32_t HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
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

bool LControlFactory::GetStringAttribute(const XmlAttributes& attributes, const char16_t* name,
                                         WString& value)
{
    const WString* found = FindAttribute(attributes, name);
    if (found == nullptr)
        return false;
    value = *found;
    return true;
}

bool LControlFactory::GetBoolAttribute(const XmlAttributes& attributes, const char16_t* name, bool& value)
{
    const WString* found = FindAttribute(attributes, name);
    if (found == nullptr)
        return false;
    value = *found == u"True";
    return true;
}

bool LControlFactory::GetFloatAttribute(const XmlAttributes& attributes, const char16_t* name, float& value)
{
    const WString* found = FindAttribute(attributes, name);
    if (found == nullptr)
        return false;
    value = ToSingle(found->ToFloat());
    return true;
}

bool LControlFactory::GetIntAttribute(const XmlAttributes& attributes, const char16_t* name, int32_t& value)
{
    const WString* found = FindAttribute(attributes, name);
    if (found == nullptr)
        return false;
    const char16_t* text = found->GetData();
    if (text[0] == u'0' && text[1] == u'x')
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
    value = found->ToInt();
    return true;
}

bool LControlFactory::GetDecimalAttribute(const XmlAttributes& attributes, const char16_t* name,
                                          int32_t& value)
{
    const WString* found = FindAttribute(attributes, name);
    if (found == nullptr)
        return false;
    value = found->ToInt();
    return true;
}

} // namespace Orb
