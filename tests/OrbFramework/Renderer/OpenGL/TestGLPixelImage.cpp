/*
 * Checks GLPixelImage's helpers: rounding to a power of two, turning a BGRA row into an alpha
 * image with padded rows and owned data, in-place conversion followed by TakeOver, and ScaleTo
 * resampling into an owned buffer on a GL surface.
 */
#include "OrbFramework/Renderer/OpenGL/GLPixelImage.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Orb;

TEST(GLPixelImage, NearestPowerOfTwo)
{
    // Values round up to a power of two, zero and negatives give 0, and large values stop at
    // 16384: 65 gives 128, and 20000 gives 16384.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {-5, 0}, {0, 0}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {16384, 16384}, {20000, 16384}};
    for (auto [v, expected] : cases)
        EXPECT_EQ(NearestPowerOfTwo(v), expected) << v;
}

// Dark ink becomes opaque and white transparent; the alpha byte only matters for the zero pixel.
TEST(GLPixelImage, ConvertFromARGBTurnsLuminanceIntoAlpha)
{
    const std::vector<std::pair<uint32_t, uint8_t>> cases = {{0x00000000, 0},
                                                             {0xFFFFFFFF, 0},
                                                             {0x00FFFFFF, 0},
                                                             {0xFF000000, 255},
                                                             {0xFFFF0000, 179},
                                                             {0xFF808080, 128},
                                                             {0x00000001, 255 - int(1 * 0.11)}};
    // The pixels keep the order of the cases, so alpha.data[i] lines up with cases[i].
    std::vector<uint32_t> pixels;
    for (auto [p, alpha] : cases)
        pixels.push_back(p);
    GLPixelImage source;
    // One row of seven 4-byte BGRA pixels, 28 bytes long.
    source.Set(reinterpret_cast<const uint8_t*>(pixels.data()), int32_t(pixels.size() * 4), 4,
               int32_t(pixels.size()), 1, GL_BGRA, GL_UNSIGNED_BYTE);
    GLPixelImage alpha;
    alpha.ConvertFromARGB(int32_t(pixels.size()), 1, source);
    EXPECT_EQ(alpha.format, uint32_t(GL_ALPHA));
    EXPECT_EQ(alpha.rowStride, 8); // 7 pixels, rows aligned to 4 bytes
    EXPECT_TRUE(alpha.ownsData);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(alpha.data[i], cases[i].second) << std::hex << cases[i].first;

    // Converting in place frees the owned data exactly once (the sanitizer build checks it), and a
    // taken-over image leaves its source empty.
    alpha.ConvertToAlpha();
    GLPixelImage moved;
    // TakeOver moves the buffer and its size; the source's null data shows that ownership left it.
    moved.TakeOver(alpha);
    EXPECT_EQ(alpha.data, nullptr);
    EXPECT_EQ(moved.width, 7);
}

TEST(GLPixelImage, ScaleToResamplesOwnedCopy)
{
    ORB_REQUIRE_GL_SURFACE(surface, 4, 4);
    // A single colour makes every resampled pixel equal to the source whatever filter ScaleTo
    // uses, so each of the 8×4 outputs can be compared exactly.
    std::vector<uint32_t> pixels(5 * 3, 0xFF336699u);
    GLPixelImage image;
    image.Set(reinterpret_cast<const uint8_t*>(pixels.data()), 5 * 4, 4, 5, 3, GL_BGRA, GL_UNSIGNED_BYTE);
    image.ScaleTo(8, 4);
    ASSERT_TRUE(image.ownsData);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 4);
    // 8 pixels of 4 bytes each, with no padding.
    EXPECT_EQ(image.rowStride, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint32_t p = 0;
            // memcpy reads the pixel out of the byte buffer without an unaligned uint32_t access.
            std::memcpy(&p, image.data + y * 32 + x * 4, 4);
            EXPECT_EQ(p, 0xFF336699u) << x << "," << y;
        }
}
