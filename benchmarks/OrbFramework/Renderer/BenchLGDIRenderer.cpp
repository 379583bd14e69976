// The raster renderer beside a bare cairo/pango program drawing the same content, in one run so the
// ratios show: a full 1200 x 750 repaint of as much as the editor's window draws (52 skin bitmaps,
// 311 fills, 383 texts), presented; a 100 x 100 dirty-rectangle paint and present; measuring 1,000
// short texts.
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/Support/BareCairoScene.h"
#include "OrbFramework/Renderer/Support/FrameworkScene.h"
#include "OrbFramework/Renderer/Support/RenderScene.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "Platform/Graphics/MemoryPresenter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using Orb::RCPtr;
using OrbBench::RenderScene;

// The scene presented into a memory window by the raster renderer.
class RasterScene
{
public:
    RasterScene()
        : mRenderer(new Orb::LGDIRenderer()),
          mWindow(std::make_shared<Platform::MemoryPresenter>(RenderScene::kWidth, RenderScene::kHeight))
    {
        // The memory presenter is registered under mWindowHandle's address, and that same address
        // is passed to InitRenderContextInfo, so frames are presented into the memory window; the
        // destructor unregisters it with nullptr.
        Platform::RegisterPresenter(&mWindowHandle, mWindow);
        mRenderer->InitRenderContextInfo({0, 0, RenderScene::kWidth, RenderScene::kHeight}, &mWindowHandle, 0,
                                         mContext);
    }
    ~RasterScene() { Platform::RegisterPresenter(&mWindowHandle, nullptr); }

    void Frame(const Orb::RectT<int32_t>& dirty)
    {
        Orb::RectRegion& region = mContext->GetDirtyRegion();
        // Subtracting a huge rectangle empties the region, so only the given area is dirty: {300,
        // 200, 100, 100} adds the rectangle from 300,200 to 400,300.
        region.SubtractRect(-100000, -100000, 100000, 100000);
        region.AddRect(dirty.x, dirty.y, dirty.x + dirty.width, dirty.y + dirty.height);
        mScene.Paint(*mRenderer, mContext, dirty);
    }

    Orb::RectT<float> Measure(const Orb::WString& text)
    {
        return mRenderer->MeasureText(text, *mScene.GetFont());
    }
    // Reading one pixel of the presented image makes the frame's result observable to the
    // benchmark.
    uint32_t Probe() const { return mWindow->GetWindowImage().GetPixel(100, 0); }

private:
    RCPtr<Orb::LGDIRenderer> mRenderer;
    std::shared_ptr<Platform::MemoryPresenter> mWindow;
    // Only the address of this field is used, as the window handle.
    int mWindowHandle = 0;
    OrbBench::FrameworkScene mScene;
    RCPtr<Orb::LRenderContextInfo> mContext;
};

void RasterFullRepaint(benchmark::State& state)
{
    RasterScene scene;
    for (auto _ : state)
    {
        scene.Frame({0, 0, RenderScene::kWidth, RenderScene::kHeight});
        benchmark::DoNotOptimize(scene.Probe());
    }
}
BENCHMARK(RasterFullRepaint)->Unit(benchmark::kMillisecond);

void BareCairoFullRepaint(benchmark::State& state)
{
    OrbBench::BareCairoScene scene;
    for (auto _ : state)
    {
        scene.PaintAll();
        benchmark::DoNotOptimize(scene.Probe());
    }
}
BENCHMARK(BareCairoFullRepaint)->Unit(benchmark::kMillisecond);

void RasterDirtyRectangle(benchmark::State& state)
{
    RasterScene scene;
    // One full frame first, so every timed dirty-area frame paints over a complete picture.
    scene.Frame({0, 0, RenderScene::kWidth, RenderScene::kHeight});
    int64_t step = 0;
    for (auto _ : state)
    {
        // The step advances on each iteration, so successive frames use different dirty areas.
        scene.Frame(OrbBench::WalkingDirtyArea(step++));
        benchmark::DoNotOptimize(scene.Probe());
    }
}
BENCHMARK(RasterDirtyRectangle)->Unit(benchmark::kMicrosecond);

void BareCairoDirtyRectangle(benchmark::State& state)
{
    OrbBench::BareCairoScene scene;
    scene.PaintAll();
    int64_t step = 0;
    for (auto _ : state)
    {
        const Orb::RectT<int32_t> area = OrbBench::WalkingDirtyArea(step++);
        // Only the area's corner is passed to the bare scene.
        scene.PaintAndPresentArea(area.x, area.y);
        benchmark::DoNotOptimize(scene.Probe());
    }
}
BENCHMARK(BareCairoDirtyRectangle)->Unit(benchmark::kMicrosecond);

void RasterMeasureShortTexts(benchmark::State& state)
{
    RasterScene scene;
    std::vector<Orb::WString> texts;
    // The texts are converted to WString before the loop, so the conversion is not timed.
    for (const std::u16string& text : OrbBench::MakeShortTexts(1000))
        texts.push_back(Orb::WString(text.c_str()));
    for (auto _ : state)
        for (const Orb::WString& text : texts)
            benchmark::DoNotOptimize(scene.Measure(text));
}
BENCHMARK(RasterMeasureShortTexts)->Unit(benchmark::kMicrosecond);

void BarePangoMeasureShortTexts(benchmark::State& state)
{
    OrbBench::BareCairoScene scene;
    const std::vector<std::u16string> texts = OrbBench::MakeShortTexts(1000);
    for (auto _ : state)
        for (const std::u16string& text : texts)
            benchmark::DoNotOptimize(scene.MeasureWidth(text));
}
BENCHMARK(BarePangoMeasureShortTexts)->Unit(benchmark::kMicrosecond);

// One 64 x 64 bitmap stretched to 256 window-sized destinations, as layouts being resized ask for:
// the time per round and the memory the kept pictures take afterwards (within the cache's budget).
void RasterStretchToManySizes(benchmark::State& state)
{
    RCPtr<Orb::LGDIRenderer> renderer(new Orb::LGDIRenderer());
    RCPtr<Orb::LRenderContextInfo> context;
    // No window handle: this renderer only draws and never presents.
    renderer->InitRenderContextInfo({0, 0, RenderScene::kWidth, RenderScene::kHeight}, nullptr, 1, context);
    const RCPtr<Orb::LBitmap> bitmap =
        Orb::LBitmap::CreateFilledBitmap({64, 64}, Orb::RGBAColor(0.2f, 0.5f, 0.8f, 1));
    for (auto _ : state)
    {
        renderer->RenderStart(context);
        // Widths run from 1000 to 1255 and heights from 700 to 827, so each of the 256
        // destinations in a round differs in width from every other.
        for (int32_t i = 0; i < 256; ++i)
            renderer->DrawBitmap(bitmap, {0, 0, 1000 + i, 700 + i / 2}, Orb::kResizeStretch);
        renderer->RenderFinish(context);
    }
    // The cache size after the last round, converted from bytes to MiB (1 << 20 bytes).
    state.counters["kept_MiB"] = double(renderer->GetBitmapCacheBytes()) / (1 << 20);
}
BENCHMARK(RasterStretchToManySizes)->Unit(benchmark::kMillisecond);

} // namespace
