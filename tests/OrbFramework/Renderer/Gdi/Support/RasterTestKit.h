// What the raster renderer's tests share: a renderer on a clock the test moves, contexts drawn into
// memory (offscreen, or a window shown by an in-memory presenter), bitmaps made from a pixel rule,
// pictures as rows of characters, and comparison with reference images.
#pragma once

#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "Platform/Graphics/MemoryPresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrbTest
{

// The millisecond clock of the renderers made by RasterTest.
struct ManualClock
{
    static inline uint32_t now = 1000;
    static uint32_t Read() { return now; }
};

class RasterTest : public ::testing::Test
{
protected:
    RasterTest();
    ~RasterTest() override;

    // An offscreen context of the size.
    Orb::RCPtr<Orb::LRenderContextInfo> MakeOffscreenContext(int32_t width, int32_t height);
    // A window context shown through an in-memory window of the same size (mWindow).
    Orb::RCPtr<Orb::LRenderContextInfo> MakeWindowContext(int32_t width, int32_t height);

    // The current picture of a context.
    static const Platform::ImageSurface& PictureOf(const Orb::RCPtr<Orb::LRenderContextInfo>& context);

    Orb::RCPtr<Orb::LGDIRenderer> mRenderer;
    std::shared_ptr<Platform::MemoryPresenter> mWindow;
    int mWindowHandle = 0; // its address is the window handle
};

// Rows of characters: each pixel's colour looked up in the legend, '.' for transparent, '?' else.
std::vector<std::string> Rows(const Platform::ImageSurface& image, const std::map<uint32_t, char>& legend);
std::vector<std::string> Rows(const Platform::ArgbImage& image, const std::map<uint32_t, char>& legend);

// A bitmap with its own pixels, pixel (x, y) = rule (x, y).
Orb::RCPtr<Orb::LBitmap> MakeBitmap(int32_t width, int32_t height,
                                    const std::function<uint32_t(int, int)>& rule);

// Every channel of every pixel within the tolerance of the reference image data/<name>.png. With
// ORB_WRITE_REFERENCES set in the environment the picture is written as the new reference instead.
::testing::AssertionResult MatchesReference(const Platform::ImageSurface& picture, const std::string& name,
                                            int tolerance);

} // namespace OrbTest
