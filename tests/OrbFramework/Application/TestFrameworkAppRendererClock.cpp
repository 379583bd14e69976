// The application's millisecond clock is the one its windows' renderers time their cache purges with.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/Support/PurgeSteps.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace OrbTest
{
namespace
{

using namespace Orb;

// The main window's renderer drops the pictures not drawn since its previous purge once the fixture's
// manual clock, the application's, is more than five minutes past that purge.
TEST(FrameworkAppRendererClock, TheWindowsRendererPurgesOnTheApplicationsClock)
{
    UiFixture ui;
    ASSERT_TRUE(ui.Start(
        UiSkinDocument(UiSubControl("Fixture.Panel", "mainControl", 0, 0, 640, 480, "Fixture.Back"))));
    LGDIRenderer* renderer = dynamic_cast<LGDIRenderer*>(ui.Window().GetRenderer().Get());
    ASSERT_NE(renderer, nullptr);
    RCPtr<LRenderContextInfo> context;
    ASSERT_EQ(0, renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, 16, 16), nullptr, 1, context));
    const RCPtr<LBitmap> kept = LBitmap::CreateFilledBitmap(PointT<int32_t>(4, 4), RGBAColor(1, 0, 0, 1));
    const RCPtr<LBitmap> dropped = LBitmap::CreateFilledBitmap(PointT<int32_t>(4, 4), RGBAColor(0, 0, 1, 1));
    auto pass = [&](std::initializer_list<RCPtr<LBitmap>> bitmaps)
    {
        renderer->RenderStart(context);
        for (const RCPtr<LBitmap>& bitmap : bitmaps)
            renderer->DrawBitmap(bitmap, RectT<int32_t>(0, 0, 8, 8), kResizeStretch);
        renderer->RenderFinish(context);
    };
    // Looks at the entries without looking them up, which would count as a use.
    auto holds = [&](const RCPtr<LBitmap>& bitmap)
    {
        const LGDIRenderer::BitmapCache& cache = renderer->GetBitmapCache();
        for (int32_t i = 0; i < cache.GetCapacity(); ++i)
            if (cache.GetEntry(i).object && cache.GetEntry(i).id.bitmap.Get() == bitmap.Get())
                return true;
        return false;
    };
    pass({kept, dropped});
    ASSERT_TRUE(holds(dropped));

    for (const OrbTest::PurgeStep& step : OrbTest::kPurgeSteps)
    {
        SCOPED_TRACE(step.what);
        ui.Clock().Advance(step.advance);
        pass({kept});
        EXPECT_EQ(holds(dropped), step.droppedHeld);
        EXPECT_TRUE(holds(kept));
    }
}

} // namespace
} // namespace OrbTest
