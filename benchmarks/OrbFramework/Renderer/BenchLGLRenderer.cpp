// The GL renderer on the raster renderer's benchmark scene (RenderScene): the same full 1200 x 750
// repaint of skin bitmaps, fills and texts and the same walking 100 x 100 dirty area, in the same run
// as the raster renderer's (BenchLGDIRenderer.cpp), so the two read side by side. The GL frame ends by
// reading the finished surface back into memory, where the raster one presents into a memory window:
// both then have the picture in memory. Headless through SDL's offscreen driver (Mesa's llvmpipe);
// skipped where no GL context can be had.
#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/Support/FrameworkScene.h"
#include "OrbFramework/Renderer/Support/RenderScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using Orb::RCPtr;
using OrbBench::RenderScene;

class GLScene : public Orb::IMeasurementRendererSource
{
public:
    static std::unique_ptr<GLScene> Make()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try
        {
            return std::unique_ptr<GLScene>(new GLScene());
        }
        catch (const std::exception&)
        {
            return nullptr;
        }
    }
    ~GLScene() { Orb::SetMeasurementRendererSource(nullptr); }

    RCPtr<Orb::LMeasurementRenderer> GetMeasurementRenderer() override { return mRenderer; }

    void Frame(const Orb::RectT<int32_t>& dirty)
    {
        mScene.Paint(*mRenderer, mContext, dirty);
        mPicture = mRenderer->ReadSurface(mContext);
    }

    uint32_t Probe() const { return mPicture.size() > 100 ? mPicture[100] : 0; }

private:
    GLScene()
        : mRenderer(Orb::DynamicCast<Orb::LGLRenderer>(
              Orb::LRenderer::Create(Orb::kRendererOpenGL, Orb::RectT<int32_t>(), nullptr)))
    {
        // Text is placed with the font's line metrics, which the application's renderer measures.
        Orb::SetMeasurementRendererSource(this);
        mScene.GetFont()->GetHeight();
        mRenderer->InitRenderContextInfo({0, 0, RenderScene::kWidth, RenderScene::kHeight}, nullptr, 1,
                                         mContext);
    }

    RCPtr<Orb::LGLRenderer> mRenderer;
    OrbBench::FrameworkScene mScene;
    RCPtr<Orb::LRenderContextInfo> mContext;
    std::vector<uint32_t> mPicture;
};

void GLFullRepaint(benchmark::State& state)
{
    std::unique_ptr<GLScene> scene = GLScene::Make();
    if (!scene)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        scene->Frame({0, 0, RenderScene::kWidth, RenderScene::kHeight});
        benchmark::DoNotOptimize(scene->Probe());
    }
}
BENCHMARK(GLFullRepaint)->Unit(benchmark::kMillisecond);

void GLDirtyRectangle(benchmark::State& state)
{
    std::unique_ptr<GLScene> scene = GLScene::Make();
    if (!scene)
    {
        state.SkipWithError("no GL context");
        return;
    }
    scene->Frame({0, 0, RenderScene::kWidth, RenderScene::kHeight});
    int64_t step = 0;
    for (auto _ : state)
    {
        scene->Frame(OrbBench::WalkingDirtyArea(step++));
        benchmark::DoNotOptimize(scene->Probe());
    }
}
BENCHMARK(GLDirtyRectangle)->Unit(benchmark::kMicrosecond);

} // namespace
