/*
 * DrawRaster and DrawGL run the same drawing through the GDI renderer and the GL renderer. Each
 * calls RenderStart, the drawing and RenderFinish on an offscreen context, then copies the result
 * into a Picture. The GDI picture is read pixel by pixel from the context's surface image, the GL
 * picture with ReadSurface. PicturesMatch compares the two channel by channel, and WritePicture
 * saves either one as a PAM file.
 */
#include "OrbFramework/Renderer/Support/BothRenderers.h"

#include "OrbFramework/Renderer/Gdi/LGDIRenderContextInfo.h"
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace Orb;

namespace OrbTest
{

namespace
{

// Largest absolute difference over the four 8-bit channels, alpha included; 0xFF102030 against
// 0xFF132030 gives 3.
int ChannelDifference(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return largest;
}

} // namespace

Picture DrawRaster(int width, int height, const Drawing& drawing)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> context;
    // The 1 asks for an offscreen context, as GLRendererFixture passes for offscreen.
    renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, width, height), nullptr, 1, context);
    renderer->RenderStart(context);
    drawing(*renderer);
    renderer->RenderFinish(context);
    // A reference dynamic_cast throws std::bad_cast if the context is of another type.
    const auto& image = *dynamic_cast<LGDIRenderContextInfo&>(*context).GetCurrentSurface()->GetImage();
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(image.GetPixel(x, y));
    return picture;
}

bool DrawGL(int width, int height, const Drawing& drawing, Picture& picture)
{
    // Chooses SDL's headless driver before the GL renderer is created.
    UseHeadlessVideoDriver();
    RCPtr<LGLRenderer> renderer;
    try
    {
        // Only std::runtime_error from Create counts as "no GL here"; other exceptions propagate.
        renderer = DynamicCast<LGLRenderer>(LRenderer::Create(kRendererOpenGL, RectT<int32_t>(), nullptr));
    }
    catch (const std::runtime_error&)
    {
        return false;
    }
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, width, height), nullptr, 1, context);
    renderer->RenderStart(context);
    drawing(*renderer);
    renderer->RenderFinish(context);
    picture = Picture{width, height, renderer->ReadSurface(context)};
    // Also false when ReadSurface returns a different number of pixels, for example none.
    return picture.pixels.size() == size_t(width * height);
}

::testing::AssertionResult PicturesMatch(const Picture& raster, const Picture& gl, int tolerance,
                                         int allowedPixels)
{
    // Checked first, because the loop indexes both pictures by the raster's size.
    if (raster.width != gl.width || raster.height != gl.height)
        return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            if (ChannelDifference(raster.At(x, y), gl.At(x, y)) > tolerance && ++differing <= 5)
                first << " (" << x << "," << y << ") raster " << std::hex << raster.At(x, y) << " GL "
                      << gl.At(x, y) << std::dec;
    // The limit is inclusive: with allowedPixels 3, three differing pixels still pass.
    if (differing > allowedPixels)
        return ::testing::AssertionFailure() << differing << " pixels differ, first:" << first.str();
    return ::testing::AssertionSuccess();
}

bool WritePicture(const Picture& picture, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                 picture.width, picture.height);
    for (uint32_t p : picture.pixels)
    {
        // 0xAARRGGBB is written as R, G, B, A, the order of PAM's RGB_ALPHA tuple; 0x80FF0000
        // becomes FF 00 00 80.
        const uint8_t rgba[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
        std::fwrite(rgba, 1, 4, file);
    }
    // fclose's result catches write errors that surface only when buffered output is flushed.
    return std::fclose(file) == 0;
}

} // namespace OrbTest
