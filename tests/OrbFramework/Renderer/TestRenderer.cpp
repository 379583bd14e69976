/*
 * Tests for the renderer base class, run mostly through a recording renderer whose `calls` list
 * shows which drawing operations reached it. The fixture gives each test one 200 x 100 context
 * that is built but not started, so each test calls RenderStart and RenderFinish itself. Through
 * `State()`, tests read the origin, clip and stencil that PushClip, PushStateTranslate, Translate
 * and PopState leave on that context. Further tests cover scoped clips (CAutoClip), `Create` with
 * its replaceable creators and the empty renderer, and the change flag of vertex lists as the
 * raster and GL renderers read and clear it.
 */
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/LD3D9Renderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "OrbFramework/Renderer/Support/BothRenderers.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"
#include "OrbFramework/Renderer/Support/RecordingRenderer.h"
#include "OrbFramework/Renderer/Support/ThrowText.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Orb::PointD;
using Orb::RCPtr;
using Orb::RectD;
using Orb::RectI;

namespace
{

// The location text that every thrown error checked here must carry, with the throwing function's
// name.
constexpr const char* kPath = "OrbFramework/Renderer/Renderer";

// Holds the renderer and its one context for a whole test; both are reference counted and released
// with the fixture.
class RendererTest : public ::testing::Test
{
protected:
    // The context is only initialised, not pushed, so `StateOperationsWithoutAContextDoNothing`
    // can run with no active context.
    RendererTest() : renderer(new OrbTest::RecordingRenderer())
    {
        renderer->InitRenderContextInfo(RectI(0, 0, 200, 100), nullptr, 0, context);
    }

    // Reads the context's state directly, so it works whether or not the context is on the
    // renderer's stack.
    const Orb::RenderState& State() const { return context->GetState(); }

    RCPtr<OrbTest::RecordingRenderer> renderer;
    RCPtr<Orb::LRenderContextInfo> context;
};

} // namespace

TEST_F(RendererTest, ContextStackRefusesNullReentryAndMismatchedFinish)
{
    // A null context is refused before anything is pushed.
    EXPECT_TRUE(OrbTest::HasThrowText(
        OrbTest::ThrownText<std::runtime_error>([&] { renderer->RenderStart(nullptr); }), "Runtime Error",
        "Render context is NULL", "Orb::LRenderer::RenderStart", kPath));

    RCPtr<Orb::LRenderContextInfo> second;
    // A second context, so that the stack can hold two and a non-top entry can be tested.
    renderer->InitRenderContextInfo(RectI(0, 0, 10, 10), nullptr, 1, second);
    EXPECT_EQ(renderer->RenderStart(context), 0);
    EXPECT_EQ(renderer->RenderStart(second), 0);
    EXPECT_EQ(renderer->GetTopContext(), second.Get());
    // Re-entering a context that is active but not on top is refused as well.
    EXPECT_TRUE(OrbTest::HasThrowText(
        OrbTest::ThrownText<std::runtime_error>([&] { renderer->RenderStart(context); }), "Runtime Error",
        "Render context reentered.", "Orb::LRenderer::RenderStart", kPath));
    // Contexts must finish in reverse order of starting: `context` is below `second`, so finishing
    // it first throws.
    EXPECT_TRUE(OrbTest::HasThrowText(
        OrbTest::ThrownText<std::runtime_error>([&] { renderer->RenderFinish(context); }), "Runtime Error",
        "RenderFinish context does not match RenderStart context", "Orb::LRenderer::RenderFinish", kPath));
    EXPECT_EQ(renderer->GetContextDepth(), 2u) << "a refused call leaves the stack";
    // Finishing top first, then the one below, empties the stack.
    EXPECT_EQ(renderer->RenderFinish(second), 0);
    EXPECT_EQ(renderer->RenderFinish(context), 0);
    EXPECT_EQ(renderer->GetTopContext(), nullptr);
    EXPECT_THROW(renderer->RenderFinish(context), std::runtime_error) << "nothing left to finish";
}

TEST_F(RendererTest, NestedClipMovesTheOriginAndStoresTheClipInTheNewCoordinates)
{
    renderer->RenderStart(context);
    renderer->SetClipRect(RectD(0, 0, 200, 200));
    // Nested: the origin rectangle's corner (10.4, 20.6) rounds to the new origin (10, 21).
    renderer->PushClip(RectD(10.4, 20.6, 50, 50), RectD(0, 0, 100, 100), nullptr, true);
    EXPECT_EQ(State().GetOrigin(), PointD(10, 21));
    // The stored clip has the 50 x 50 size of the origin rectangle, not the 100 x 100 of the clip
    // rectangle.
    EXPECT_EQ(State().clip, RectD(0, -1, 50, 50));
    // PopState puts back the origin and clip exactly as they were before the push.
    renderer->PopState();
    EXPECT_EQ(State().GetOrigin(), PointD(0, 0));
    EXPECT_EQ(State().clip, RectD(0, 0, 200, 200));
    renderer->RenderFinish(context);
}

TEST_F(RendererTest, OuterClipTakesContextCoordinatesUnintersected)
{
    renderer->RenderStart(context);
    // This translation belongs to the current state, so the pop at the end returns to it and not
    // to (0, 0).
    renderer->Translate(PointD(5, 5));
    renderer->SetClipRect(RectD(0, 0, 10, 10));
    renderer->PushClip(RectD(20, 30, 40, 40), RectD(25.5, 35, 100, 5), nullptr, false);
    // The origin rectangle is in context coordinates: the move is what remains after the current origin.
    EXPECT_EQ(State().GetOrigin(), PointD(20, 30));
    // Snapped, not intersected with the current clip, and left in the coordinates before the move.
    EXPECT_EQ(State().clip, RectD(25, 35, 100, 5));
    renderer->PopState();
    EXPECT_EQ(State().GetOrigin(), PointD(5, 5));
    renderer->RenderFinish(context);
}

// Offsets are rounded to whole pixels, and the clip moves the opposite way so it still covers the
// same surface pixels.
TEST_F(RendererTest, TranslateScopesRoundTheOffsetAndKeepTheClipOnItsPixels)
{
    renderer->RenderStart(context);
    renderer->SetClipRect(RectD(0, 0, 50, 50));
    // 2.5 rounds to 3 and -2.5 to -3, so the origin is (3, -3) and the clip shifts to (-3, 3).
    renderer->PushStateTranslate(PointD(2.5, -2.5));
    EXPECT_EQ(State().GetOrigin(), PointD(3, -3));
    EXPECT_EQ(State().clip, RectD(-3, 3, 50, 50));
    // A plain PushState saves the state, so the large Translate inside it is undone by the
    // matching pop.
    renderer->PushState();
    renderer->Translate(PointD(100, 100));
    renderer->PopState();
    EXPECT_EQ(State().GetOrigin(), PointD(3, -3));
    renderer->PopState();
    EXPECT_EQ(State().GetOrigin(), PointD(0, 0));
    renderer->PopState(); // nothing saved: harmless
    EXPECT_EQ(State().clip, RectD(0, 0, 50, 50));
    renderer->RenderFinish(context);
}

// The first PushClip with a stencil stores that very stencil; a second one in the same scope gets
// a new stencil of equal size.
TEST_F(RendererTest, ASecondStencilInOneScopeIsAFreshCopyOfTheSameSize)
{
    renderer->RenderStart(context);
    const RCPtr<Orb::LStencil> stencil = Orb::LStencil::Create({30, 20});
    renderer->PushClip(RectD(0, 0, 10, 10), RectD(0, 0, 10, 10), stencil, true);
    EXPECT_EQ(State().stencil.Get(), stencil.Get());
    EXPECT_TRUE(State().stencilSet);
    renderer->PushClip(RectD(1, 1, 5, 5), RectD(0, 0, 5, 5), stencil, true);
    ASSERT_TRUE(State().stencil);
    EXPECT_NE(State().stencil.Get(), stencil.Get());
    EXPECT_EQ(State().stencil->GetSize(), Orb::PointI(30, 20));
    EXPECT_EQ(State().stencil->GetRect(), RectI(0, 0, 30, 20));
    // Each pop restores its own stencil: first the original object, then none with `stencilSet`
    // false.
    renderer->PopState();
    EXPECT_EQ(State().stencil.Get(), stencil.Get());
    renderer->PopState();
    EXPECT_FALSE(State().stencil);
    EXPECT_FALSE(State().stencilSet);
    renderer->RenderFinish(context);
}

TEST_F(RendererTest, AutoClipPopsWhatEachFlavourPushed)
{
    renderer->RenderStart(context);
    // CAutoClip takes the base pointer type; this shares the recording renderer's reference.
    const RCPtr<Orb::LRenderer> base = renderer;
    {
        Orb::ClipSpec spec;
        spec.flavor = Orb::ClipSpec::kPushStateTranslate;
        spec.offset = PointD(4, 6);
        // Pushes a translated state now and pops it when the scope ends; the origin becomes (4,
        // 6).
        Orb::CAutoClip translate(base, spec);
        EXPECT_EQ(State().GetOrigin(), PointD(4, 6));
        {
            spec.flavor = Orb::ClipSpec::kPushClip;
            spec.originRect = RectD(1, 1, 8, 8);
            spec.clipRect = RectD(0, 0, 8, 8);
            spec.nested = true;
            // Nested with origin corner (1, 1): (4, 6) + (1, 1) gives (5, 7).
            Orb::CAutoClip clip(base, spec);
            EXPECT_EQ(State().GetOrigin(), PointD(5, 7));
            // The rectangle form of the constructor pushes a clip too: (5, 7) + (2, 2) gives (7,
            // 9).
            Orb::CAutoClip plain(base, RectD(2, 2, 1, 1), RectD(2, 2, 1, 1), nullptr, true);
            EXPECT_EQ(State().GetOrigin(), PointD(7, 9));
        }
        // Leaving the inner scope pops both inner clips, so only the translate's saved state is
        // left.
        EXPECT_EQ(State().GetOrigin(), PointD(4, 6));
        EXPECT_EQ(context->GetSavedStates().size(), 1u);
    }
    EXPECT_TRUE(context->GetSavedStates().empty());

    Orb::ClipSpec unknown;
    // Flavour 3 is none of the known ones and must throw from the constructor.
    unknown.flavor = 3;
    const int32_t references = renderer->GetReferenceCount();
    EXPECT_TRUE(OrbTest::HasThrowText(
        OrbTest::ThrownText<std::runtime_error>([&] { Orb::CAutoClip clip(base, unknown); }), "Runtime Error",
        "Unknown PushClip flavor", "Orb::CAutoClip::CAutoClip", kPath));
    // The throwing constructor must neither keep its reference to the renderer nor push a state.
    EXPECT_EQ(renderer->GetReferenceCount(), references) << "the failed scope keeps no reference";
    EXPECT_TRUE(context->GetSavedStates().empty());
    renderer->RenderFinish(context);
}

TEST_F(RendererTest, StateOperationsWithoutAContextDoNothing)
{
    // No RenderStart has been called: every call here must leave the context as it was.
    renderer->PushClip(RectD(1, 1, 1, 1), RectD(1, 1, 1, 1), nullptr, true);
    renderer->PushStateTranslate(PointD(1, 1));
    renderer->PopState();
    renderer->Translate(PointD(1, 1));
    // SetViewport still returns 0 though the viewport stays 200 x 100.
    EXPECT_EQ(renderer->SetViewport(RectI(1, 1, 1, 1)), 0);
    EXPECT_EQ(State().GetOrigin(), PointD(0, 0));
    EXPECT_EQ(context->GetViewport(), RectI(0, 0, 200, 100));
}

TEST_F(RendererTest, FillAndStrokeSkipTheTransparentHalf)
{
    renderer->RenderStart(context);
    const Orb::RGBAColor clear(1, 1, 1, 0);
    const Orb::RGBAColor red(1, 0, 0, 1);
    // Transparent stroke: only the fill is passed on. Transparent fill: only the stroke. Both
    // opaque: both, giving four recorded calls in all.
    renderer->FillAndStrokeRect(RectI(0, 0, 5, 5), red, clear, 1.0f);
    renderer->FillAndStrokeRect(RectI(0, 0, 5, 5), clear, red, 1.0f);
    renderer->FillAndStrokeRect(RectI(0, 0, 5, 5), red, red, 1.0f);
    ASSERT_EQ(renderer->calls.size(), 4u);
    EXPECT_EQ(renderer->calls[0].operation, "FillRect");
    EXPECT_TRUE(renderer->calls[0].blend);
    EXPECT_EQ(renderer->calls[1].operation, "StrokeRect");
    EXPECT_EQ(renderer->calls[2].operation, "FillRect");
    EXPECT_EQ(renderer->calls[3].operation, "StrokeRect");
    renderer->RenderFinish(context);
}

TEST(RendererCreate, KindsAndTheEmptyRenderer)
{
    // Kind 3 is unknown; the domain error carries an empty message with the usual location.
    EXPECT_TRUE(OrbTest::HasThrowText(
        OrbTest::ThrownText<std::domain_error>([] { Orb::LRenderer::Create(3, RectI(), nullptr); }),
        "Domain Error", "", "Orb::LRenderer::Create", kPath));

    // The empty renderer accepts every call and draws nothing.
    const RCPtr<Orb::LRenderer> empty = Orb::LRenderer::Create(Orb::kRendererEmpty, RectI(), nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetRendererType(), 2);
    RCPtr<Orb::LRenderContextInfo> context;
    EXPECT_EQ(empty->InitRenderContextInfo(RectI(1, 2, 3, 4), nullptr, 1, context), 0);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->GetMaxSurfaceSize(), Orb::PointI(0, 0));
    EXPECT_EQ(context->GetViewport(), RectI(1, 2, 3, 4));
    EXPECT_TRUE(context->IsOffscreen());
    EXPECT_EQ(empty->RenderStart(context), 0);
    EXPECT_EQ(empty->GetTopContext(), nullptr) << "the empty renderer activates no context";
    empty->PushStateTranslate(PointD(5, 5));
    empty->FillRect(RectI(0, 0, 5, 5), Orb::RGBAColor(1, 0, 0, 1), true);
    EXPECT_EQ(context->GetState().GetOrigin(), PointD(0, 0));
    // Copying and scrolling report E_NOTIMPL rather than 0.
    EXPECT_EQ(empty->CopyContextRect(context, {}, RectI()), Orb::E_NOTIMPL);
    EXPECT_EQ(empty->ScrollContext(context, {}), Orb::E_NOTIMPL);
    const RCPtr<Orb::LFont> font = Orb::LFont::Get(u"Arial", 9.0f, 0);
    // Each starts at 7, so a sum of 21 proves that GetFontMetrics wrote none of them.
    int32_t height = 7, ascent = 7, descent = 7;
    EXPECT_EQ(empty->GetFontMetrics(*font, height, ascent, descent), 0);
    EXPECT_EQ(height + ascent + descent, 21) << "nothing written";
    EXPECT_EQ(empty->MeasureText(u"text", *font), Orb::RectF());
    EXPECT_EQ(empty->RenderFinish(context), 0);

    // A stand-in put in the place of kind 0 or 1 (as tests do) is what Create makes until it is taken
    // away; then the kind is the back end itself again.
    for (const int32_t kind : {Orb::kRendererOpenGL, Orb::kRendererRaster})
    {
        SCOPED_TRACE(kind);
        // Registering a creator replaces what Create makes for that kind; registering nullptr
        // takes it away again.
        Orb::LRenderer::RegisterCreator(kind, [](const RectI&, Orb::WindowHandle)
                                        { return RCPtr<Orb::LRenderer>(new OrbTest::RecordingRenderer()); });
        EXPECT_NE(
            dynamic_cast<OrbTest::RecordingRenderer*>(Orb::LRenderer::Create(kind, RectI(), nullptr).Get()),
            nullptr);
        Orb::LRenderer::RegisterCreator(kind, nullptr);
    }
    // With the creator removed, the raster kind makes an LGDIRenderer again.
    EXPECT_NE(dynamic_cast<Orb::LGDIRenderer*>(
                  Orb::LRenderer::Create(Orb::kRendererRaster, RectI(), nullptr).Get()),
              nullptr);
    // Set before creating the GL renderer, which may still throw on a machine without GL.
    OrbTest::UseHeadlessVideoDriver();
    try
    {
        const RCPtr<Orb::LRenderer> gl = Orb::LRenderer::Create(Orb::kRendererOpenGL, RectI(), nullptr);
        EXPECT_NE(dynamic_cast<Orb::LGLRenderer*>(gl.Get()), nullptr);
    }
    catch (const std::runtime_error& error)
    {
        // No GL context on this machine: the GL renderer's own failure, not an unknown kind.
        EXPECT_NE(std::string(error.what()).find("OpenGL"), std::string::npos) << error.what();
    }
}

TEST(VertexLists, HandlesAreAddressesAndNewListsStartChanged)
{
    // Held on the heap so that its handle can be compared with the pointer that owns it.
    auto first = std::make_unique<Orb::PolylineT<float>>();
    const Orb::PolylineT<float> second;
    EXPECT_NE(Orb::PolylineT<float>::GetHandle(*first), Orb::PolylineT<float>::GetHandle(second));
    EXPECT_EQ(Orb::PolylineT<float>::GetHandle(*first), reinterpret_cast<uintptr_t>(first.get()))
        << "pointer-wide, never truncated";
    EXPECT_TRUE(first->IsChanged()) << "a list made where a freed one lived must not reuse its cache";

    // The renderers themselves read and clear the flag: the raster renderer whenever it draws the list,
    // the GL renderer when it draws it through its cache.
    first->AddVertex({0, 0});
    first->AddVertex({5, 5});
    // Builds a drawing of `first` that passes `cache` on to DrawPolyline.
    const auto polyline = [&](bool cache)
    {
        return [&first, cache](Orb::LRenderer& renderer) {
            renderer.DrawPolyline(*first, Orb::RGBAColor(1, 0, 0, 1), {}, {1, 1}, cache);
        };
    };
    OrbTest::DrawRaster(8, 8, polyline(true));
    EXPECT_FALSE(first->IsChanged()) << "the raster renderer rebuilt its path and cleared the flag";
    // Changing the line width marks the list changed again.
    first->SetLineWidth(2.0f);
    EXPECT_TRUE(first->IsChanged());
    OrbTest::DrawRaster(8, 8, polyline(false));
    EXPECT_FALSE(first->IsChanged()) << "the raster renderer reads the flag with or without its cache";
    // Sets the change flag once more, which the check after the uncached GL draw depends on.
    first->SetLineWidth(1.0f);
    OrbTest::Picture gl;
    if (OrbTest::DrawGL(8, 8, polyline(false), gl))
    {
        EXPECT_TRUE(first->IsChanged()) << "drawn by GL without its cache, the list keeps its change";
        // The cached GL draw must succeed where the uncached one did, since the same context is
        // used.
        ASSERT_TRUE(OrbTest::DrawGL(8, 8, polyline(true), gl));
        EXPECT_FALSE(first->IsChanged()) << "the GL renderer compiled the list and cleared the flag";
    }

    Orb::ColorRectListT<float> list;
    // A new colour rectangle list also starts marked as changed.
    EXPECT_TRUE(list.IsChanged());
    list.Add(Orb::RectF(0, 0, 1, 1), 0xFF00FF00);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Orb::ColorRectListT<float>::GetHandle(list), reinterpret_cast<uintptr_t>(&list));
    // A copy keeps the entries and their colours but is itself marked as changed, so it has no
    // cache of its own yet.
    Orb::ColorRectListT<float> copy(list);
    EXPECT_TRUE(copy.IsChanged());
    EXPECT_EQ(copy.GetColors().GetAt(0), 0xFF00FF00u);
}
