// The raster renderer beside a bare cairo/pango program drawing the same content, in one run so the
// ratios show: a full 1200 x 750 repaint of skin bitmaps and 60 text lines, presented; a 100 x 100
// dirty-rectangle paint and present; measuring 1,000 short texts.
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/Support/BareCairoScene.h"
#include "OrbFramework/Renderer/Support/RenderScene.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "Platform/Graphics/MemoryPresenter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using Orb::RCPtr;
using OrbBench::RenderScene;

// The scene as the framework sees it: a shared sheet, its parts as sub-bitmaps, one font.
class RasterScene
{
public:
    RasterScene()
        : mRenderer(new Orb::LGDIRenderer()),
          mWindow(std::make_shared<Platform::MemoryPresenter>(RenderScene::kWidth, RenderScene::kHeight)),
          mFont(Orb::LFont::Get(u"Arial", RenderScene::kFontPoints, 0))
    {
        Platform::RegisterPresenter(&mWindowHandle, mWindow);
        const RenderScene& scene = RenderScene::Get();
        mSheet = Orb::LBitmap::CreateFilledBitmap({RenderScene::kSheetSize, RenderScene::kSheetSize}, {});
        Platform::ArgbImage* pixels = mSheet->GetPixelImage();
        std::copy(scene.sheetPixels.begin(), scene.sheetPixels.end(), pixels->GetPixels());
        pixels->MarkChanged();
        for (const OrbBench::ScenePart& part : scene.parts)
            mParts.push_back(
                mSheet->CreateSubBitmap(part.sheetX, part.sheetY, part.sheetWidth, part.sheetHeight));
        for (const OrbBench::SceneText& text : scene.texts)
            mTexts.push_back(Orb::WString(std::u16string(text.text).c_str()));
        mRenderer->InitRenderContextInfo({0, 0, RenderScene::kWidth, RenderScene::kHeight}, &mWindowHandle, 0,
                                         mContext);
    }
    ~RasterScene() { Platform::RegisterPresenter(&mWindowHandle, nullptr); }

    void Frame(const Orb::RectT<int32_t>& dirty)
    {
        Orb::RectRegion& region = mContext->GetDirtyRegion();
        region.SubtractRect(-100000, -100000, 100000, 100000);
        region.AddRect(dirty.x, dirty.y, dirty.x + dirty.width, dirty.y + dirty.height);
        mRenderer->RenderStart(mContext);
        mRenderer->PushClip(Orb::RectT<double>(0, 0, dirty.x + dirty.width, dirty.y + dirty.height),
                            Orb::RectT<double>(dirty), nullptr, false);
        const RenderScene& scene = RenderScene::Get();
        for (size_t i = 0; i < scene.parts.size(); ++i)
        {
            const OrbBench::ScenePart& part = scene.parts[i];
            if (part.x >= dirty.x + dirty.width || part.y >= dirty.y + dirty.height ||
                part.x + part.width <= dirty.x || part.y + part.height <= dirty.y)
                continue; // as the control tree skips what the dirty area does not touch
            mRenderer->DrawBitmap(mParts[i], {part.x, part.y, part.width, part.height}, part.resizeType);
        }
        if (dirty.width == RenderScene::kWidth)
            for (size_t i = 0; i < scene.texts.size(); ++i)
                mRenderer->DrawText(mTexts[i], *mFont, {scene.texts[i].x, scene.texts[i].y},
                                    Orb::RGBAColor::FromARGB(0xFF1A1A1Au));
        mRenderer->PopState();
        mRenderer->RenderFinish(mContext);
    }

    Orb::RectT<float> Measure(const Orb::WString& text) { return mRenderer->MeasureText(text, *mFont); }
    uint32_t Probe() const { return mWindow->GetWindowImage().GetPixel(100, 0); }

private:
    RCPtr<Orb::LGDIRenderer> mRenderer;
    std::shared_ptr<Platform::MemoryPresenter> mWindow;
    int mWindowHandle = 0;
    RCPtr<Orb::LFont> mFont;
    RCPtr<Orb::LBitmap> mSheet;
    std::vector<RCPtr<Orb::LBitmap>> mParts;
    std::vector<Orb::WString> mTexts;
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

// The area walks over the window, so both sides meet a mix of parts.
Orb::RectT<int32_t> DirtyArea(int64_t step)
{
    return {int32_t(step * 37 % (RenderScene::kWidth - 100)),
            int32_t(step * 23 % (RenderScene::kHeight - 100)), 100, 100};
}

void RasterDirtyRectangle(benchmark::State& state)
{
    RasterScene scene;
    scene.Frame({0, 0, RenderScene::kWidth, RenderScene::kHeight});
    int64_t step = 0;
    for (auto _ : state)
    {
        scene.Frame(DirtyArea(step++));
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
        const Orb::RectT<int32_t> area = DirtyArea(step++);
        scene.PaintAndPresentArea(area.x, area.y);
        benchmark::DoNotOptimize(scene.Probe());
    }
}
BENCHMARK(BareCairoDirtyRectangle)->Unit(benchmark::kMicrosecond);

void RasterMeasureShortTexts(benchmark::State& state)
{
    RasterScene scene;
    std::vector<Orb::WString> texts;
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

} // namespace
