/*
 * Checks RGBAColor's parsing and packing. SetFromHexString starts from a fixed colour, so each
 * case shows which channels a text of 2, 6 or 8 digits overwrites, and that other lengths or a
 * null pointer leave the colour unchanged. ToARGB is checked for rounding, clamping and round
 * trips through FromARGB.
 */
#include "OrbFramework/Renderer/RGBAColor.h"

#include <gtest/gtest.h>

#include <vector>

using Orb::RGBAColor;

namespace
{

// One step of an 8-bit channel as a float, so 128 * kByte is the alpha that "80" sets.
constexpr float kByte = 1.0f / 255.0f;

} // namespace

TEST(RGBAColor, HexTextSetsTheChannelsItsLengthNames)
{
    const RGBAColor start(0.25f, 0.5f, 0.75f, 0.125f);
    struct Case
    {
        const char* text;
        RGBAColor expected;
    };
    // Two digits set alpha only and six set red, green and blue. Eight give alpha first and then
    // the colour, so 12345678 gives alpha 0x12 and blue 0x78. A 0x or 0X prefix does not count
    // toward the length.
    const std::vector<Case> cases = {
        {"0x80", RGBAColor(0.25f, 0.5f, 0.75f, 128 * kByte)},
        {"80", RGBAColor(0.25f, 0.5f, 0.75f, 128 * kByte)},
        {"FF0000", RGBAColor(1.0f, 0.0f, 0.0f, 0.125f)},
        {"0XFF00FF00", RGBAColor(0.0f, 1.0f, 0.0f, 1.0f)},
        {"ff00ff00", RGBAColor(0.0f, 1.0f, 0.0f, 1.0f)},
        {"12345678", RGBAColor(0x34 * kByte, 0x56 * kByte, 0x78 * kByte, 0x12 * kByte)},
        // A text that is not hexadecimal from its start parses as 0.
        {"zz", RGBAColor(0.25f, 0.5f, 0.75f, 0.0f)},
        // A partial parse keeps the digits before the first non-digit.
        {"0000zz", RGBAColor(0.0f, 0.0f, 0.0f, 0.125f)},
        // Lengths other than 2, 6 and 8 change nothing.
        {"FFF", start},
        {"#FF0000", start},
        {"FFFF", start},
        {"", start},
        {"0x", start},
        {"123456789", start},
    };
    for (const Case& c : cases)
    {
        RGBAColor color = start;
        color.SetFromHexString(c.text);
        EXPECT_EQ(color, c.expected) << c.text;
    }
    RGBAColor color = start;
    color.SetFromHexString(nullptr);
    EXPECT_EQ(color, start);
}

TEST(RGBAColor, PackingRoundsClampsAndRoundTrips)
{
    // 1.2 clamps to FF, -0.1 clamps to 00, and 0.5 becomes 127.5, which rounds up to 0x80; alpha
    // FF comes first.
    EXPECT_EQ(RGBAColor(1.2f, -0.1f, 0.5f, 1.0f).ToARGB(), 0xFFFF0080u);
    EXPECT_EQ(RGBAColor(0.0f, 0.0f, 0.0f, 0.0f).ToARGB(), 0u);
    EXPECT_EQ(RGBAColor(1e30f, -1e30f, 0.0f, 2.0f).ToARGB(), 0xFFFF0000u) << "huge values clamp";
    for (const uint32_t packed : {0x00000000u, 0xFFFFFFFFu, 0x80402010u, 0x01FE7F80u, 0x12345678u})
        EXPECT_EQ(RGBAColor::FromARGB(packed).ToARGB(), packed) << std::hex << packed;
    EXPECT_EQ(RGBAColor::FromARGB(0xFF000000).alpha, 1.0f) << "255 is exactly 1";
}
