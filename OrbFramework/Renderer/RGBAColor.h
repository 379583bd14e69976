// A colour as four straight (not premultiplied) single-precision channels, nominally 0 to 1. Values
// outside that range are kept and only clamped when the colour is packed into 0xAARRGGBB, the form
// bitmaps, colour lists and the skin's hexadecimal attributes use.
#pragma once

#include <cstdint>

namespace Orb
{

struct RGBAColor
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    constexpr RGBAColor() = default;
    constexpr RGBAColor(float red_, float green_, float blue_, float alpha_)
        : red(red_), green(green_), blue(blue_), alpha(alpha_)
    {
    }
    // From a packed 0xAARRGGBB value, as SetARGB.
    static RGBAColor FromARGB(uint32_t argb);

    // Each byte times the float nearest 1/255, so 255 gives exactly 1.
    RGBAColor& SetARGB(uint32_t argb);
    // "0x" or "0X" is skipped; then two hexadecimal digits set alpha alone, six set red, green and blue
    // (alpha kept), eight set all four; any other length (and a null text) changes nothing.
    RGBAColor& SetFromHexString(const char* text);
    // Each channel times 255, rounded half away from zero and clamped to 0..255.
    uint32_t ToARGB() const;

    // Exact comparison of the four floats.
    bool operator==(const RGBAColor& other) const = default;
};

} // namespace Orb
