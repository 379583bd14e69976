// The GL renderer's contexts and passes: current context, persistent surfaces, scissor, copies and
// scrolls between surfaces, cache purging.
#include "OrbFramework/Renderer/OpenGL/LGLGlyphRenderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderContextInfo.h"
#include "OrbFramework/Renderer/Support/GLRendererFixture.h"
#include "OrbFramework/Renderer/Support/ScopedMeasurementSource.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/objectbase/OrbResult.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

using namespace Orb;
using namespace OrbTest;

namespace
{

bool AnyGLContextCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}

using GLRendererContexts = GLRendererFixture;

// The atlas texture a renderer's glyph processor keeps for the font; null when it has none.
LGLTexture* AtlasOf(LGLRenderer& renderer, const LFont& font)
{
    auto* glyphs = dynamic_cast<LGLGlyphRenderer*>(renderer.GetFontRenderer()->GetSecondProcessor().Get());
    if (glyphs == nullptr)
        return nullptr;
    const LGLGlyphRenderer::FontCache& cache = glyphs->GetFontCache();
    for (int32_t i = 0; i < cache.GetIndexedCount(); ++i)
        if (cache.GetEntry(i).id == font.GetUniqueID())
            return cache.GetEntry(i).object.Get();
    return nullptr;
}

} // namespace

TEST_F(GLRendererContexts, FactoryMakesTheGLRendererForKindZero)
{
    EXPECT_EQ(mRenderer->GetRendererType(), 0);
    EXPECT_TRUE(mRenderer->GetFontRenderer());
    EXPECT_GE(mContext->GetMaxSurfaceSize().x, 4096);
}

// A pass makes the renderer's context current itself, and leaves none current when it ends.
TEST_F(GLRendererContexts, PassesMakeTheirContextCurrentAndReleaseIt)
{
    EXPECT_FALSE(AnyGLContextCurrent());
    Pass(
        [&]
        {
            EXPECT_TRUE(AnyGLContextCurrent());
            mRenderer->FillRect(RectT<int32_t>(2, 3, 4, 5), RGBAColor::FromARGB(kRed), true);
        });
    EXPECT_FALSE(AnyGLContextCurrent());
    EXPECT_EQ(Pixel(2, 3), kRed);
    EXPECT_EQ(Pixel(5, 7), kRed);
    EXPECT_EQ(Pixel(6, 7), kClear);
    EXPECT_EQ(Pixel(5, 8), kClear);
}

// What was drawn stays in the context's surface across passes: a pass that draws elsewhere keeps it.
TEST_F(GLRendererContexts, SurfacesPersistBetweenPasses)
{
    Pass([&] { mRenderer->FillRect(RectT<int32_t>(0, 0, 10, 10), RGBAColor::FromARGB(kRed), true); });
    Pass([&] { mRenderer->FillRect(RectT<int32_t>(20, 0, 10, 10), RGBAColor::FromARGB(kBlue), true); });
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(25, 5), kBlue);
}

TEST_F(GLRendererContexts, ClipRectanglesBecomeTheScissorBox)
{
    struct Case
    {
        const char* what;
        RectT<double> clip;
        std::vector<std::pair<int, int>> inside;
        std::vector<std::pair<int, int>> outside;
    };
    const std::vector<Case> cases = {
        {"inside the surface", {10, 5, 20, 10}, {{10, 5}, {29, 14}}, {{9, 5}, {30, 5}, {10, 4}, {10, 15}}},
        {"partly left and above", {-5, -5, 15, 10}, {{0, 0}, {9, 4}}, {{10, 0}, {0, 5}}},
        {"wholly left of the surface", {-30, 0, 20, 20}, {}, {{0, 0}, {63, 0}, {63, 47}}},
        {"zero size", {10, 10, 0, 5}, {}, {{10, 10}, {63, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mContext = MakeContext();
        Pass(
            [&]
            {
                mRenderer->PushClip(RectT<double>(0, 0, kWidth, kHeight), c.clip, nullptr, false);
                mRenderer->FillRect(RectT<int32_t>(-10, -10, 100, 100), RGBAColor::FromARGB(kGreen), true);
                mRenderer->PopState();
            });
        for (auto [x, y] : c.inside)
            EXPECT_EQ(Pixel(x, y), kGreen) << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_EQ(Pixel(x, y), kClear) << x << "," << y;
    }
}

// Offscreen surfaces are real textures: a copy brings their pixels, and a context that has no
// surface to give (a window context, or another renderer's) is refused without drawing.
TEST_F(GLRendererContexts, CopyContextRectReadsTheSourceSurface)
{
    RCPtr<LRenderContextInfo> source = MakeContext(32, 32);
    Pass(source,
         [&]
         {
             mRenderer->FillRect(RectT<int32_t>(0, 0, 16, 32), RGBAColor::FromARGB(kRed), true);
             mRenderer->FillRect(RectT<int32_t>(16, 0, 16, 32), RGBAColor::FromARGB(kBlue), true);
         });
    EXPECT_NE(static_cast<LGLRenderContextInfo*>(source.Get())->GetSurfaceTexture(), 0u);
    RCPtr<LRenderContextInfo> windowContext = MakeContext(32, 32, false);
    int32_t copied = 0, fromWindow = 0, fromSelf = 0;
    Pass(
        [&]
        {
            copied = mRenderer->CopyContextRect(source, PointT<int32_t>(40, 10), RectT<int32_t>(12, 0, 8, 6));
            fromWindow =
                mRenderer->CopyContextRect(windowContext, PointT<int32_t>(0, 0), RectT<int32_t>(0, 0, 8, 8));
            fromSelf =
                mRenderer->CopyContextRect(mContext, PointT<int32_t>(0, 0), RectT<int32_t>(0, 0, 8, 8));
        });
    EXPECT_EQ(copied, S_OK);
    EXPECT_EQ(fromWindow, E_INVALIDARG);
    EXPECT_EQ(fromSelf, E_INVALIDARG);
    EXPECT_EQ(Pixel(40, 10), kRed);
    EXPECT_EQ(Pixel(43, 15), kRed);
    EXPECT_EQ(Pixel(44, 10), kBlue);
    EXPECT_EQ(Pixel(47, 15), kBlue);
    EXPECT_EQ(Pixel(48, 10), kClear);
    EXPECT_EQ(Pixel(40, 16), kClear);
    EXPECT_EQ(Pixel(0, 0), kClear);

    RCPtr<LRenderer> other = LRenderer::Create(kRendererOpenGL, RectT<int32_t>(), nullptr);
    RCPtr<LRenderContextInfo> foreign;
    other->InitRenderContextInfo(RectT<int32_t>(0, 0, 8, 8), nullptr, 1, foreign);
    Pass(
        [&]
        {
            EXPECT_EQ(mRenderer->CopyContextRect(foreign, PointT<int32_t>(0, 0), RectT<int32_t>(0, 0, 8, 8)),
                      E_INVALIDARG);
            EXPECT_EQ(mRenderer->ScrollContext(foreign, PointT<int32_t>(1, 1)), E_INVALIDARG);
            EXPECT_EQ(mRenderer->ScrollContext(windowContext, PointT<int32_t>(1, 1)), E_INVALIDARG);
        });
    EXPECT_THROW(mRenderer->RenderStart(foreign), std::invalid_argument);
    EXPECT_EQ(mRenderer->GetContextDepth(), 0u);
}

// A scroll moves the context's picture by the offset in its own coordinates, whether it runs between
// passes or inside a pass of another context that is translated.
TEST_F(GLRendererContexts, ScrollContextMovesThePicture)
{
    RCPtr<LRenderContextInfo> outer = MakeContext(8, 8);
    for (const bool insideTranslatedPass : {false, true})
    {
        SCOPED_TRACE(insideTranslatedPass ? "inside a pass translated by (5, 5)" : "between passes");
        mContext = MakeContext();
        Pass(
            [&]
            {
                mRenderer->FillRect(RectT<int32_t>(0, 0, 10, 10), RGBAColor::FromARGB(kRed), true);
                mRenderer->FillRect(RectT<int32_t>(10, 0, 10, 10), RGBAColor::FromARGB(kBlue), true);
            });
        int32_t scrolled = E_FAIL;
        if (insideTranslatedPass)
            Pass(outer,
                 [&]
                 {
                     mRenderer->PushStateTranslate(PointT<double>(5, 5));
                     scrolled = mRenderer->ScrollContext(mContext, PointT<int32_t>(5, 3));
                     mRenderer->PopState();
                 });
        else
            scrolled = mRenderer->ScrollContext(mContext, PointT<int32_t>(5, 3));
        EXPECT_EQ(scrolled, S_OK);
        mPixels = Surface(mContext);
        for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 3}, {14, 3}, {5, 12}, {14, 12}})
            EXPECT_EQ(Pixel(x, y), kRed) << x << "," << y;
        EXPECT_EQ(Pixel(15, 3), kBlue);
        EXPECT_EQ(Pixel(24, 12), kBlue);
        EXPECT_EQ(Pixel(25, 3), kClear);
        EXPECT_EQ(Pixel(5, 13), kClear);
    }
}

// Nested passes: the inner context (made while the outer pass is open) draws into its own surface from
// its own origin, whatever the outer pass's translation; the outer one continues where it was.
TEST_F(GLRendererContexts, NestedPassesKeepTheirOwnSurfaces)
{
    RCPtr<LRenderContextInfo> inner;
    Pass(
        [&]
        {
            mRenderer->PushStateTranslate(PointT<double>(10, 10));
            mRenderer->FillRect(RectT<int32_t>(0, 0, 4, 4), RGBAColor::FromARGB(kRed), true);
            inner = MakeContext(16, 16);
            Pass(inner,
                 [&] { mRenderer->FillRect(RectT<int32_t>(0, 0, 2, 2), RGBAColor::FromARGB(kBlue), true); });
            mRenderer->FillRect(RectT<int32_t>(4, 0, 4, 4), RGBAColor::FromARGB(kGreen), true);
            mRenderer->PopState();
        });
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(14, 10), kGreen);
    EXPECT_EQ(Pixel(9, 9), kClear);
    EXPECT_EQ(Pixel(20, 20), kClear);
    const std::vector<uint32_t> innerPixels = Surface(inner);
    ASSERT_EQ(innerPixels.size(), 16u * 16u);
    EXPECT_EQ(innerPixels[0], kBlue);
    EXPECT_EQ(innerPixels[1 * 16 + 1], kBlue);
    EXPECT_EQ(innerPixels[2 * 16 + 2], kClear);
    EXPECT_EQ(innerPixels[10 * 16 + 10], kClear);
}

// Two GL renderers leave each other's work alone: one renderer measuring enough new fonts to evict the
// atlas of its first font, making a render context and dropping one, during the other's pass or
// between passes, neither costs the other its textures nor its current context, and the evicted atlas
// is deleted in its own renderer's context rather than leaked there.
TEST_F(GLRendererContexts, AnotherRendererLeavesAPassAndItsTexturesAlone)
{
    ScopedMeasurementSource measurer;
    auto font = [](int i) { return LFont::Get(WString(u"Liberation Sans"), float(8 + i), 0); };
    for (const bool duringThePass : {true, false})
    {
        SCOPED_TRACE(duringThePass ? "during the other renderer's pass" : "between passes");
        RCPtr<LGLRenderer> other =
            DynamicCast<LGLRenderer>(LRenderer::Create(kRendererOpenGL, RectT<int32_t>(), nullptr));
        RCPtr<LRenderContextInfo> otherContext, dropped;
        other->InitRenderContextInfo(RectT<int32_t>(0, 0, 8, 8), nullptr, 1, otherContext);
        other->InitRenderContextInfo(RectT<int32_t>(0, 0, 4, 4), nullptr, 1, dropped);
        for (const RCPtr<LRenderContextInfo>& context : {otherContext, dropped})
        {
            other->RenderStart(context);
            other->DrawText(WString(u"ab"), *font(0), PointT<int32_t>(0, 0), RGBAColor::FromARGB(kRed));
            other->RenderFinish(context);
        }
        LGLTexture* evicted = AtlasOf(*other, *font(0));
        ASSERT_NE(evicted, nullptr);
        const uint32_t evictedName = evicted->GetName();

        mContext = MakeContext();
        auto disturb = [&]
        {
            for (int i = 1; i <= LGLGlyphRenderer::kFontCacheSize; ++i)
                other->MeasureText(WString(u"ab"), *font(i));
            RCPtr<LRenderContextInfo> made;
            other->InitRenderContextInfo(RectT<int32_t>(0, 0, 4, 4), nullptr, 1, made);
            dropped = nullptr;
        };
        mRenderer->RenderStart(mContext);
        mRenderer->FillRect(RectT<int32_t>(0, 0, 4, 4), RGBAColor::FromARGB(kRed), true);
        mRenderer->DrawText(WString(u"ab"), *font(0), PointT<int32_t>(20, 20), RGBAColor::FromARGB(kRed));
        if (duringThePass)
            disturb();
        mRenderer->FillRect(RectT<int32_t>(4, 0, 4, 4), RGBAColor::FromARGB(kBlue), true);
        LGLTexture* atlas = AtlasOf(*mRenderer, *font(0));
        const bool atlasKept = atlas != nullptr && atlas->IsLive();
        mRenderer->RenderFinish(mContext);
        if (!duringThePass)
            disturb();
        mPixels = Surface(mContext);
        EXPECT_TRUE(atlasKept);
        EXPECT_EQ(Pixel(0, 0), kRed);
        EXPECT_EQ(Pixel(4, 0), kBlue);
        EXPECT_EQ(AtlasOf(*other, *font(0)), nullptr) << "the first font's atlas was evicted";

        // In the other renderer's own context (a pass on a surface that exists makes no texture) the
        // evicted atlas's texture is gone.
        other->RenderStart(otherContext);
        EXPECT_FALSE(glIsTexture(evictedName)) << "texture " << evictedName << " leaked";
        other->RenderFinish(otherContext);
    }
}

// Cached lists are released only by a purge at the end of an outermost pass more than 300000 ms after
// the previous one, and only when unused since the purge before.
TEST_F(GLRendererContexts, PurgesReleaseWhatWasNotUsedSinceThePreviousPurge)
{
    uint32_t now = 0xFFFFF000u; // the clock wraps during the test
    mRenderer->SetMillisecondClock([&] { return now; });
    PolylineT<float> kept, dropped;
    for (auto* line : {&kept, &dropped})
    {
        line->AddVertex(PointT<float>(1, 1));
        line->AddVertex(PointT<float>(20, 1));
    }
    auto draw = [&](PolylineT<float>& line) {
        Pass([&] { mRenderer->DrawPolyline(line, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, true); });
    };
    // Looking at the entries, not looking them up (a lookup counts as a use).
    auto cached = [&](PolylineT<float>& line)
    {
        const LGLRenderer::DisplayListCache& cache = mRenderer->GetLineStripLists();
        for (int32_t i = 0; i < cache.GetIndexedCount(); ++i)
            if (cache.GetEntry(i).id == PolylineT<float>::GetHandle(line))
                return bool(cache.GetEntry(i).object);
        return false;
    };
    draw(kept);
    draw(dropped);
    now += LGLRenderer::kPurgeInterval; // exactly the interval: no purge
    draw(kept);
    now += 1; // first purge: nothing released yet
    draw(kept);
    EXPECT_TRUE(cached(dropped));
    now += LGLRenderer::kPurgeInterval + 1; // second purge: what was not used since the first goes
    draw(kept);
    EXPECT_FALSE(cached(dropped));
    EXPECT_TRUE(cached(kept));
}

// A window pass ends by showing the whole surface in the window: what earlier passes drew is still
// there after the second present, although GL keeps no back buffer across a swap.
TEST_F(GLRendererContexts, WindowPassesShowTheWholeSurface)
{
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 32, 24, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    RCPtr<LRenderContextInfo> context = MakeContext(32, 24, false, window);
    SDL_GLContext glContext = nullptr;
    Pass(context,
         [&]
         {
             glContext = SDL_GL_GetCurrentContext();
             mRenderer->FillRect(RectT<int32_t>(0, 0, 16, 24), RGBAColor::FromARGB(kRed), true);
         });
    EXPECT_FALSE(AnyGLContextCurrent());
    Pass(context,
         [&] { mRenderer->FillRect(RectT<int32_t>(16, 0, 16, 12), RGBAColor::FromARGB(kBlue), true); });
    ASSERT_NE(glContext, nullptr);
    ASSERT_EQ(SDL_GL_MakeCurrent(window, glContext), 0) << SDL_GetError();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto windowPixel = [](int x, int y)
    {
        uint32_t pixel = 0;
        glReadPixels(x, 24 - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
        return pixel & 0x00FFFFFFu; // the window has no alpha channel of its own
    };
    EXPECT_EQ(windowPixel(2, 2), kRed & 0x00FFFFFFu);
    EXPECT_EQ(windowPixel(2, 20), kRed & 0x00FFFFFFu);
    EXPECT_EQ(windowPixel(20, 2), kBlue & 0x00FFFFFFu);
    EXPECT_EQ(windowPixel(20, 20), 0u);
    SDL_GL_MakeCurrent(window, nullptr);
    context = nullptr;
    SDL_DestroyWindow(window);
}
