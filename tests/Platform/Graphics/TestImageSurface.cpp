/*
 * Checks that an ImageSurface starts fully transparent, hands back straight ARGB colours even
 * though it stores them premultiplied, and clips every pixel access and fill to its bounds. It
 * also checks that it can be built from a strided array of straight pixels, and that a negative
 * size yields an empty image. Each test builds its own surface, so no state passes between tests.
 */
#include "Platform/Graphics/ImageSurface.h"

#include <gtest/gtest.h>

namespace
{

using Platform::ImageSurface;
using Platform::PixelRect;

TEST(ImageSurface, StartsTransparentAndReadsBackStraightColours)
{
    ImageSurface image(4, 3);
    EXPECT_EQ(4, image.GetWidth());
    EXPECT_EQ(3, image.GetHeight());
    // A new surface is all zero, so even its last pixel reads as transparent black.
    EXPECT_EQ(0u, image.GetPixel(3, 2));

    struct Case
    {
        uint32_t written;
        uint32_t read; // premultiplied storage may round a channel of a translucent colour by one
    };
    const Case cases[] = {
        {0xFF102030u, 0xFF102030u}, {0x80FF8000u, 0x80FF8000u},
        {0xC8FF00FFu, 0xC8FF00FFu}, {0x00FFFFFFu, 0x00000000u}, // no alpha keeps no colour
        {0x01FFFFFFu, 0x01FFFFFFu},
    };
    for (const Case& c : cases)
    {
        // Every case writes the same pixel, so SetPixel must replace the old value rather than
        // blend with it: after 0xC8FF00FF, writing 0x00FFFFFF reads back as 0, and 0x01FFFFFF
        // reads back exactly.
        ASSERT_TRUE(image.SetPixel(1, 1, c.written));
        EXPECT_EQ(c.read, image.GetPixel(1, 1)) << std::hex << c.written;
    }
}

TEST(ImageSurface, PixelAccessOutsideTheImageIsClipped)
{
    ImageSurface image(5, 5);
    // Writes outside the image return false, and reads there give 0 instead of touching memory.
    EXPECT_FALSE(image.SetPixel(-1, 0, 0xFFFFFFFFu));
    EXPECT_FALSE(image.SetPixel(0, 5, 0xFFFFFFFFu));
    EXPECT_EQ(0u, image.GetPixel(-1, -1));
    EXPECT_EQ(0u, image.GetPixel(5, 0));

    struct Case
    {
        PixelRect area;
        int64_t written;
    };
    // FillPixels returns the number of pixels left after clipping. For {-3, -3, 5, 5}, x and y run
    // from -3 to 1 and clip to 0..1, giving 2 x 2 = 4 pixels. For {-10, 2, 1000, 1}, only row 2
    // with x from 0 to 4 remains, giving 5. In the last case, x plus width is past the largest
    // int32, and clipping must still give 0.
    const Case cases[] = {
        {{-3, -3, 5, 5}, 4},                 // the top-left 2 x 2 only
        {{3, 3, 100, 100}, 4},               // the bottom-right 2 x 2 only
        {{-10, 2, 1000, 1}, 5},              // one whole row
        {{5, 0, 3, 3}, 0},                   // wholly right of the image
        {{0, 0, -2, 4}, 0},                  // negative width
        {{2147483000, 0, 2147483000, 1}, 0}, // far away, no overflow
    };
    for (const Case& c : cases)
    {
        // Clearing first means the green count below sees only this case's fill.
        image.Clear();
        EXPECT_EQ(c.written, image.FillPixels(c.area, 0xFF00FF00u)) << c.area.x << "," << c.area.y;
        int64_t green = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                green += image.GetPixel(x, y) == 0xFF00FF00u;
        // The pixels actually turned green must equal the returned count, so the count reflects
        // the clipped area, not the requested one.
        EXPECT_EQ(c.written, green);
    }
}

TEST(ImageSurface, MadeFromStraightPixelsKeepsTheirColours)
{
    const uint32_t pixels[] = {0xFFFF0000u, 0x80008000u, 0x00000000u, 0xFFFFFFFFu, // row 0 of a 3-wide image
                               0xFF0000FFu, 0x40404040u, 0xFF123456u, 0x12345678u};
    // The fourth argument is the row stride in pixels: row 1 starts at pixels[4], so the fourth
    // value of each row lies outside the 3-wide image and is never read back.
    auto image = ImageSurface::FromStraightPixels(pixels, 3, 2, 4);
    EXPECT_EQ(0xFFFF0000u, image->GetPixel(0, 0));
    EXPECT_EQ(0x80008000u, image->GetPixel(1, 0));
    EXPECT_EQ(0x00000000u, image->GetPixel(2, 0));
    EXPECT_EQ(0xFF0000FFu, image->GetPixel(0, 1));
    EXPECT_EQ(0x40404040u, image->GetPixel(1, 1));
    EXPECT_EQ(0xFF123456u, image->GetPixel(2, 1));
}

TEST(ImageSurface, NegativeSizesMakeAnEmptyImage)
{
    // A negative width becomes 0, and any later fill writes nothing.
    ImageSurface image(-4, 2);
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_EQ(0, image.FillPixels({0, 0, 10, 10}, 0xFFFFFFFFu));
}

} // namespace
