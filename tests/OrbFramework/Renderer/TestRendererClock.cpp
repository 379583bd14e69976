// Both renderers, made as a window makes them, time their cache purges with the clock the application
// installs: a manual clock stands in for the application's here.
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/RendererClock.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"
#include "OrbFramework/Renderer/Support/PurgeSteps.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "Platform/Window/Testing/ManualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace Orb;

namespace
{

// The manual clock as the renderers' clock while the test runs.
class ManualRendererClock : public IRendererClock
{
public:
    ManualRendererClock() { SetRendererClock(this); }
    ~ManualRendererClock() { SetRendererClock(nullptr); }
    ManualRendererClock(const ManualRendererClock&) = delete;
    ManualRendererClock& operator=(const ManualRendererClock&) = delete;

    uint32_t GetRendererMilliseconds() override { return clock.NowMilliseconds(); }

    Platform::ManualClock clock;
};

// Whether the renderer's cache holds a picture (or texture) of the bitmap; looks at the entries
// without looking them up, which would count as a use.
template <class Cache, class Matches> bool CacheHolds(const Cache& cache, Matches matches)
{
    for (int32_t i = 0; i < cache.GetCapacity(); ++i)
        if (cache.GetEntry(i).object && matches(cache.GetEntry(i).id))
            return true;
    return false;
}

struct RendererKind
{
    const char* name;
    int32_t kind;
    std::function<bool(LRenderer&, const LBitmap&)> holdsPictureOf;
};

void PrintTo(const RendererKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const RendererKind kKinds[] = {
    {"raster", kRendererRaster,
     [](LRenderer& renderer, const LBitmap& bitmap)
     {
         return CacheHolds(dynamic_cast<LGDIRenderer&>(renderer).GetBitmapCache(),
                           [&](const LGDIRenderer::BitmapKey& key) { return key.bitmap.Get() == &bitmap; });
     }},
    {"GL", kRendererOpenGL,
     [](LRenderer& renderer, const LBitmap& bitmap)
     {
         return CacheHolds(dynamic_cast<LGLRenderer&>(renderer).GetBitmapTextures(), [&](uintptr_t sheet)
                           { return sheet == reinterpret_cast<uintptr_t>(bitmap.GetPixelImage()); });
     }},
};

class RendererClockTest : public ::testing::TestWithParam<RendererKind>
{
protected:
    void SetUp() override
    {
        // The clock wraps on the way.
        time.clock.Set(0xFFFF0000u);
        if (GetParam().kind == kRendererOpenGL)
            OrbTest::UseHeadlessVideoDriver();
        try
        {
            renderer = LRenderer::Create(GetParam().kind, RectT<int32_t>(), nullptr);
        }
        catch (const std::runtime_error& error)
        {
            GTEST_SKIP() << "no " << GetParam().name << " renderer here: " << error.what();
        }
        ASSERT_TRUE(renderer);
        ASSERT_EQ(0, renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, 16, 16), nullptr, 1, context));
    }
    void TearDown() override
    {
        context = nullptr;
        renderer = nullptr;
    }

    // One pass drawing the bitmaps stretched.
    void Pass(std::initializer_list<RCPtr<LBitmap>> bitmaps)
    {
        renderer->RenderStart(context);
        for (const RCPtr<LBitmap>& bitmap : bitmaps)
            renderer->DrawBitmap(bitmap, RectT<int32_t>(0, 0, 8, 8), kResizeStretch);
        renderer->RenderFinish(context);
    }
    bool Holds(const RCPtr<LBitmap>& bitmap) { return GetParam().holdsPictureOf(*renderer, *bitmap); }

    ManualRendererClock time;
    RCPtr<LRenderer> renderer;
    RCPtr<LRenderContextInfo> context;
};

// What was not drawn since the previous purge goes at the next one, which comes only when the
// application's clock is more than five minutes past the one before (or past the renderer's making).
TEST_P(RendererClockTest, PurgesRunOnTheApplicationsClock)
{
    const RCPtr<LBitmap> kept = LBitmap::CreateFilledBitmap(PointT<int32_t>(4, 4), RGBAColor(1, 0, 0, 1));
    const RCPtr<LBitmap> dropped = LBitmap::CreateFilledBitmap(PointT<int32_t>(4, 4), RGBAColor(0, 0, 1, 1));
    Pass({kept, dropped});
    ASSERT_TRUE(Holds(dropped));

    for (const OrbTest::PurgeStep& step : OrbTest::kPurgeSteps)
    {
        SCOPED_TRACE(step.what);
        time.clock.Advance(step.advance);
        Pass({kept});
        EXPECT_EQ(Holds(dropped), step.droppedHeld);
        EXPECT_TRUE(Holds(kept));
    }
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, RendererClockTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<RendererKind>& info)
                         { return std::string(info.param.name); });

} // namespace
