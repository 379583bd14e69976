#include "OrbFramework/Renderer/RGBAColor.h"

#include <cstdio>
#include <cstring>

namespace Orb
{

namespace
{

// The float nearest 1/255; every byte times it, in single precision, so that 255 gives exactly 1.
constexpr float kByteScale = 1.0f / 255.0f;

float ByteToChannel(uint32_t byte)
{
    return float(byte & 0xFF) * kByteScale;
}

uint32_t ChannelToByte(float channel)
{
    const float scaled = channel * 255.0f;
    // Through a 64-bit integer so that huge values and NaN stay defined before the clamp.
    float rounded;
    if (!(scaled > -9.2e18f && scaled < 9.2e18f))
        rounded = scaled > 0 ? 255.0f : 0.0f;
    else
        rounded = float(int64_t(scaled < 0 ? scaled - 0.5f : scaled + 0.5f));
    if (rounded > 255.0f)
        rounded = 255.0f;
    if (rounded < 0.0f)
        rounded = 0.0f;
    return uint32_t(rounded);
}

} // namespace

RGBAColor RGBAColor::FromARGB(uint32_t argb)
{
    RGBAColor color;
    color.SetARGB(argb);
    return color;
}

RGBAColor& RGBAColor::SetARGB(uint32_t argb)
{
    alpha = ByteToChannel(argb >> 24);
    red = ByteToChannel(argb >> 16);
    green = ByteToChannel(argb >> 8);
    blue = ByteToChannel(argb);
    return *this;
}

RGBAColor& RGBAColor::SetFromHexString(const char* text)
{
    if (text == nullptr)
        return *this;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    const size_t length = std::strlen(text);
    if (length != 2 && length != 6 && length != 8)
        return *this;
    // At most eight hexadecimal digits; what is read before a non-digit counts, no digit gives 0.
    unsigned long value = 0;
    std::sscanf(text, "%08lx", &value);
    const uint32_t packed = uint32_t(value);
    if (length == 2)
        alpha = ByteToChannel(packed);
    else if (length == 6)
    {
        red = ByteToChannel(packed >> 16);
        green = ByteToChannel(packed >> 8);
        blue = ByteToChannel(packed);
    }
    else
        SetARGB(packed);
    return *this;
}

uint32_t RGBAColor::ToARGB() const
{
    return ChannelToByte(alpha) << 24 | ChannelToByte(red) << 16 | ChannelToByte(green) << 8 |
           ChannelToByte(blue);
}

} // namespace Orb
