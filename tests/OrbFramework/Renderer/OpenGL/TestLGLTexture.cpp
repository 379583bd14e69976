/*
 * Tests LGLTexture against a real GL context from GLTestSurface, skipping where none can be had.
 * Each test wraps a vector of 0xAARRGGBB pixels in a GLPixelImage and uploads it. It then checks
 * the GL parameters and sizes of the bound texture, or the pixels drawn onto the surface. The
 * tests set the bound texture and the texture environment themselves, because Parameter and the
 * drawing read that shared GL state.
 */
#include "OrbFramework/Renderer/OpenGL/GLPixelImage.h"
#include "OrbFramework/Renderer/OpenGL/LGLTexture.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Orb;

namespace
{

// Queries the texture currently bound to GL_TEXTURE_2D, so callers bind the texture under test
// first; value keeps 0 if GL rejects the query.
GLint Parameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

} // namespace

TEST(LGLTexture, FlagsChooseFiltersAndEdges)
{
    // Skips the whole test, before any case runs, when no context can be made.
    ORB_REQUIRE_GL_SURFACE(surface, 4, 4);
    struct Case
    {
        uint32_t flags;
        GLint minFilter, magFilter, wrap;
    };
    // With flags 0 both filters are linear and edges clamp. kNearest switches both filters, and
    // kRepeat changes only the wrap. kMipmaps changes only the minifying filter, to the mipmap
    // filter matching nearest or linear.
    const std::vector<Case> cases = {
        {0, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {LGLTexture::kNearest, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE},
        {LGLTexture::kRepeat, GL_LINEAR, GL_LINEAR, GL_REPEAT},
        {LGLTexture::kMipmaps, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {LGLTexture::kNearest | LGLTexture::kMipmaps, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST,
         GL_CLAMP_TO_EDGE},
    };
    // A 6 x 3 image, so the texture must round up to 8 x 4; every pixel is opaque green.
    std::vector<uint32_t> pixels(6 * 3, 0xFF00FF00u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        // A fresh texture per case, so no parameter carries over from the previous flags.
        LGLTexture texture;
        GLPixelImage image;
        // The 24 is one row of six 4-byte pixels. On a little-endian host each 0xAARRGGBB word
        // lies in memory as B, G, R, A, which is what GL_BGRA with GL_UNSIGNED_BYTE reads.
        image.Set(reinterpret_cast<const uint8_t*>(pixels.data()), 6 * 4, 4, 6, 3, GL_BGRA, GL_UNSIGNED_BYTE);
        texture.Upload(image, GL_RGBA8, c.flags, 1.0f);
        ASSERT_TRUE(texture.IsLive());
        glBindTexture(GL_TEXTURE_2D, texture.GetName());
        EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), c.magFilter);
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), c.wrap);
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), c.wrap);
        // 6 and 3 rounded up to the next powers of two give 8 and 4.
        EXPECT_EQ(texture.GetTextureWidth(), 8.0f);
        EXPECT_EQ(texture.GetTextureHeight(), 4.0f);
        // Repeating textures are resampled to their full size.
        EXPECT_EQ(texture.GetImageWidth(), (c.flags & LGLTexture::kRepeat) ? 8.0f : 6.0f);
        // Mip level 1 of an 8 x 4 texture is 4 wide when mipmaps were built; without them the
        // level is undefined and GL reports width 0.
        GLint levels = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levels);
        EXPECT_EQ(levels != 0, (c.flags & LGLTexture::kMipmaps) != 0);
    }
}

// A 100 x 50 image in its 128 x 64 texture: drawing the image part shows the image and nothing of
// the undefined rest of the texture, one texel per pixel.
TEST(LGLTexture, DrawSamplesOnlyTheImagePart)
{
    // 120 x 60 leaves room right of and below the 100 x 50 destination, so the pixels just outside
    // it can be checked.
    ORB_REQUIRE_GL_SURFACE(surface, 120, 60);
    // Columns 0 to 49 are red and columns 50 to 99 blue, so the edge shows whether texels map one
    // to one.
    std::vector<uint32_t> pixels(100 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            pixels[size_t(y * 100 + x)] = x < 50 ? 0xFFFF0000u : 0xFF0000FFu;
    LGLTexture texture;
    GLPixelImage image;
    image.Set(reinterpret_cast<const uint8_t*>(pixels.data()), 100 * 4, 4, 100, 50, GL_BGRA,
              GL_UNSIGNED_BYTE);
    texture.Upload(image, GL_RGBA8, LGLTexture::kNearest, 1.0f);
    // 100 and 50 round up to 128 and 64.
    EXPECT_EQ(texture.GetTextureWidth(), 128.0f);
    EXPECT_EQ(texture.GetTextureHeight(), 64.0f);
    // Modulating by opaque white leaves the texel colours unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    // The destination spans 100 x 50 pixels, the same as the source, so each texel covers exactly
    // one pixel.
    texture.Draw({0, 0, 100, 50}, {10, 5, 110, 55});
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Image column 0 lands at x 10, so red runs from x 10 to 59 and blue starts at 60 with image
    // column 50.
    EXPECT_EQ(surface->Pixel(10, 5), 0xFFFF0000u);
    EXPECT_EQ(surface->Pixel(59, 30), 0xFFFF0000u);
    EXPECT_EQ(surface->Pixel(60, 30), 0xFF0000FFu);
    EXPECT_EQ(surface->Pixel(109, 54), 0xFF0000FFu);
    // Pixels just past the right and bottom edges keep the transparent black that the surface was
    // cleared to.
    EXPECT_EQ(surface->Pixel(110, 54), 0u);
    EXPECT_EQ(surface->Pixel(109, 55), 0u);
}

// An alpha-only texture takes the 32-bit image as ink: black draws opaque in the current colour.
TEST(LGLTexture, AlphaTexturesDrawInTheCurrentColour)
{
    // The 2 x 2 image is stretched over 8 x 8, so each texel covers a 4 x 4 block.
    ORB_REQUIRE_GL_SURFACE(surface, 8, 8);
    // Black at top left and bottom right, white elsewhere.
    const std::vector<uint32_t> pixels = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
    LGLTexture texture;
    GLPixelImage image;
    image.Set(reinterpret_cast<const uint8_t*>(pixels.data()), 8, 4, 2, 2, GL_BGRA, GL_UNSIGNED_BYTE);
    texture.Upload(image, GL_ALPHA8, LGLTexture::kNearest, 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Green current colour: under modulation the colour comes from here and the alpha from the
    // texture.
    glColor4f(0, 1, 0, 1);
    texture.Draw({0, 0, 2, 2}, {0, 0, 8, 8});
    EXPECT_EQ(surface->Pixel(1, 1), 0xFF00FF00u);
    // The white texels are transparent, so blending leaves the cleared value 0.
    EXPECT_EQ(surface->Pixel(6, 1), 0u);
    EXPECT_EQ(surface->Pixel(1, 6), 0u);
    EXPECT_EQ(surface->Pixel(6, 6), 0xFF00FF00u);
}
