/*
 * Checks LGDIRenderer against the test kit's window and contexts: the surfaces a context gets, how
 * whole-viewport and partial frames clear, keep and present the picture, copying and scrolling
 * between contexts, the stack of active contexts, the timed purge of cached bitmaps, redraw on
 * expose, and registration with the renderer factory. Frame drives one RenderStart, paint,
 * RenderFinish cycle after making the context's dirty region exactly the given rectangles. Results
 * are read from PictureOf(context) or the window's image and turned into strings by Rows with
 * kLegend, in which transparent pixels show as '.'. ManualClock supplies the time that the purge
 * test steps by hand.
 */
#include "OrbFramework/Renderer/Gdi/Support/RasterTestKit.h"

#include <functional>
#include <stdexcept>

namespace
{

using Orb::LGDIRenderContextInfo;
using Orb::RCPtr;
using Orb::RectT;
using Orb::RGBAColor;
using OrbTest::ManualClock;
using OrbTest::Rows;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
// '_' marks opaque black, which is what the window image shows after a Resize and before an
// Expose.
const std::map<uint32_t, char> kLegend{{kRed, 'r'}, {kBlue, 'b'}, {0xFF000000u, '_'}};

// dynamic_cast to a reference throws std::bad_cast when the context is not an
// LGDIRenderContextInfo, so a wrong context type fails the test instead of being read as the wrong
// class.
LGDIRenderContextInfo& Raster(const RCPtr<Orb::LRenderContextInfo>& context)
{
    return dynamic_cast<LGDIRenderContextInfo&>(*context);
}

class LGDIRendererTest : public OrbTest::RasterTest
{
protected:
    // One frame: the dirty region is the given rectangles, paint draws, RenderFinish presents.
    template <class Paint>
    void Frame(const RCPtr<Orb::LRenderContextInfo>& context, std::initializer_list<RectT<int32_t>> dirty,
               Paint paint)
    {
        // Subtracting the span from -100000 to 100000 on both axes empties whatever region the
        // previous frame left, so this frame's dirty area is only the listed rectangles.
        Orb::RectRegion& region = context->GetDirtyRegion();
        region.SubtractRect(-100000, -100000, 100000, 100000);
        for (const RectT<int32_t>& rect : dirty)
            region.AddRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
        // The region is set before RenderStart because the tests below show the frame's treatment
        // follows from it: a fresh picture for a whole-viewport region, the kept one otherwise.
        mRenderer->RenderStart(context);
        paint();
        mRenderer->RenderFinish(context);
    }
};

TEST_F(LGDIRendererTest, MakesContextsOfItsOwnClassWithSurfacesOfTheViewportSize)
{
    // A GDI renderer reports type 1, the kind it is registered under in the factory test at the
    // end.
    EXPECT_EQ(1, mRenderer->GetRendererType());
    struct Case
    {
        RectT<int32_t> viewport;
        int32_t width, height;
    };
    // An empty viewport still gets a 1 x 1 surface, and a negative width gets width 1 with the
    // height (7) kept, so no side is below 1; a 30 x 20 viewport gets exactly 30 x 20.
    for (const Case& c : {Case{{0, 0, 0, 0}, 1, 1}, Case{{5, 5, -3, 7}, 1, 7}, Case{{0, 0, 30, 20}, 30, 20}})
    {
        RCPtr<Orb::LRenderContextInfo> context;
        ASSERT_EQ(0, mRenderer->InitRenderContextInfo(c.viewport, nullptr, 1, context));
        LGDIRenderContextInfo& raster = Raster(context);
        EXPECT_EQ(Orb::PointT<int32_t>(c.width, c.height), raster.GetCurrentSurface()->GetSize());
        // The spare surface is made together with the current one and has the same width.
        EXPECT_EQ(c.width, raster.GetSpareSurface()->GetWidth());
        // The maximum surface size is 4096 x 4096 whatever the viewport.
        EXPECT_EQ(Orb::PointT<int32_t>(4096, 4096), raster.GetMaxSurfaceSize());
    }
}

TEST_F(LGDIRendererTest, AWholeViewportFrameStartsAfreshWhileASmallerOneKeepsThePictureAndPresentsOnlyItself)
{
    auto context = MakeWindowContext(4, 2);
    auto fill = [&](uint32_t argb) { mRenderer->FillRect({0, 0, 4, 2}, RGBAColor::FromARGB(argb), true); };
    Frame(context, {{0, 0, 4, 2}}, [&] { fill(kRed); });
    EXPECT_EQ((std::vector<std::string>{"rrrr", "rrrr"}), Rows(mWindow->GetWindowImage(), kLegend));

    // Compared by address: a partial frame must reuse the same ImageSurface, not make a new one.
    const auto* before = &PictureOf(context);
    Frame(context, {{1, 0, 2, 1}},
          [&] {
              mRenderer->FillRect({1, 0, 2, 1}, RGBAColor::FromARGB(kBlue), true);
          });
    EXPECT_EQ(before, &PictureOf(context)); // kept
    // The blue rectangle {1, 0, 2, 1} covers x 1 and 2 of the top row; the rest keeps the red of
    // the first frame.
    EXPECT_EQ((std::vector<std::string>{"rbbr", "rrrr"}), Rows(PictureOf(context), kLegend));
    // Clears the list of presented rectangles, so the next check sees only the following frame's
    // presentations.
    mWindow->ForgetPresentations();

    // Only the dirty rectangle reaches the window, whatever else was drawn.
    Frame(context, {{0, 1, 1, 1}}, [&] { fill(kBlue); });
    // The picture is all blue now, yet the window turns blue only at (0, 1) and keeps the top row
    // it was shown before.
    EXPECT_EQ((std::vector<std::string>{"rbbr", "brrr"}), Rows(mWindow->GetWindowImage(), kLegend));
    EXPECT_EQ((std::vector<Platform::PixelRect>{{0, 1, 1, 1}}), mWindow->GetPresentedRects());

    // The whole viewport dirty: the picture starts again, transparent.
    Frame(context, {{0, 0, 4, 2}},
          [&] {
              mRenderer->FillRect({0, 0, 1, 1}, RGBAColor::FromARGB(kBlue), true);
          });
    // Only the blue pixel at (0, 0) was drawn; the rest is transparent rather than the blue of the
    // previous frame.
    EXPECT_EQ((std::vector<std::string>{"b...", "...."}), Rows(PictureOf(context), kLegend));

    // A new viewport size makes the picture again at the next start. A window's context never scrolls
    // and keeps no spare picture.
    context->SetViewport({0, 0, 6, 3});
    // An empty paint is enough, since the picture is remade at RenderStart.
    Frame(context, {{0, 0, 1, 1}}, [] {});
    EXPECT_EQ(6, PictureOf(context).GetWidth());
    EXPECT_FALSE(Raster(context).GetSpareSurface());
}

// A picture is cleared at a whole-viewport frame only when something may have drawn on it since it was
// made or last cleared: each way of drawing (the canvas, the image's own pixels, before the first frame
// or inside one, on a window's or an offscreen context) must still leave no stale pixel behind.
TEST_F(LGDIRendererTest, AWholeViewportFrameLeavesNothingOfWhatAnyWayOfDrawingPutThere)
{
    using Draw = std::function<void(LGDIRenderContextInfo&)>;
    struct Case
    {
        const char* name;
        bool window;
        bool beforeFirstFrame;
        Draw draw;
    };
    // The first three draw through mRenderer and so need an active frame; pixels and canvas write
    // straight to the current surface's image or canvas without going through mRenderer.
    const Draw blended = [&](LGDIRenderContextInfo&) {
        mRenderer->FillRect({0, 0, 4, 2}, RGBAColor::FromARGB(kRed), true);
    };
    const Draw replaced = [&](LGDIRenderContextInfo&) {
        mRenderer->FillRect({0, 0, 4, 2}, RGBAColor::FromARGB(kRed), false);
    };
    const Draw line = [&](LGDIRenderContextInfo&) {
        mRenderer->DrawLine({0, 0}, {4, 0}, RGBAColor::FromARGB(kRed), 1.0f);
    };
    const Draw pixels = [](LGDIRenderContextInfo& raster) {
        raster.GetCurrentSurface()->GetImage()->FillPixels({0, 0, 4, 2}, kRed);
    };
    const Draw canvas = [](LGDIRenderContextInfo& raster) {
        raster.GetCurrentSurface()->GetCanvas().FillRect({0, 0, 4, 2}, kRed);
    };
    // Only the direct writes are tried before the first frame, and the offscreen cases cover one
    // renderer drawing and one direct write.
    for (const Case& c :
         {Case{"blended fill", true, false, blended}, Case{"replacing fill", true, false, replaced},
          Case{"line", true, false, line}, Case{"image pixels", true, true, pixels},
          Case{"canvas", true, true, canvas}, Case{"offscreen blended fill", false, false, blended},
          Case{"offscreen image pixels", false, true, pixels}})
    {
        SCOPED_TRACE(c.name);
        auto context = c.window ? MakeWindowContext(4, 2) : MakeOffscreenContext(4, 2);
        LGDIRenderContextInfo& raster = Raster(context);
        // Drawing before the first frame runs outside any RenderStart, on the surface the context
        // was made with.
        if (c.beforeFirstFrame)
            c.draw(raster);
        else
            Frame(context, {{0, 0, 4, 2}}, [&] { c.draw(raster); });
        // Guards the test: if the drawing had not reached (0, 0), the clearing checked below would
        // prove nothing.
        ASSERT_NE(0u, PictureOf(context).GetPixel(0, 0)) << "the drawing reached the picture";
        // An empty whole-viewport frame must still remove everything drawn above, whichever way it
        // got there.
        Frame(context, {{0, 0, 4, 2}}, [] {});
        EXPECT_EQ((std::vector<std::string>{"....", "...."}), Rows(PictureOf(context), kLegend));
        // A frame that draws nothing leaves a picture that the next whole frame may keep as it is.
        Frame(context, {{0, 0, 4, 2}}, [] {});
        EXPECT_EQ((std::vector<std::string>{"....", "...."}), Rows(PictureOf(context), kLegend));
    }
}

// A whole-viewport frame clears the picture only when its first drawing does not replace every pixel
// with opaque ones: each frame gives the pixels the same drawing gives on a picture never drawn on,
// whatever stood on the picture before.
TEST_F(LGDIRendererTest, AWholeFrameWhoseFirstDrawingMayNotCoverThePictureStartsTransparent)
{
    constexpr uint32_t kClear = 0x00000000u;
    // Each non-corner pixel is opaque and differs by position, so a misplaced pixel shows; for
    // example (1, 0) is 0xFF102070 and (0, 1) is 0xFF106030.
    const auto opaque = [](int x, int y) { return 0xFF102030u + uint32_t(x * 0x40 + y * 0x4000); };
    struct Case
    {
        const char* name;
        uint32_t corner; // pixel (0, 0) of the 2 x 2 bitmap; the others are opaque
        int32_t size;    // of the bitmap's side
        RectT<int32_t> destination;
        Orb::PointT<double> translation;
        RectT<double> clip; // none when empty
    };
    for (const Case& c : {
             // The first four cases cover all 6 x 4 pixels with opaque ones (the translated one
             // puts destination {2, 1} back at (0, 0)); each later case leaves a pixel not
             // replaced by an opaque one: a transparent or half-transparent corner, an uncovered
             // column, a half-pixel offset, or a clip that leaves out the bottom row.
             Case{"opaque over all", 0xFF405060u, 2, {0, 0, 6, 4}, {0, 0}, {}},
             Case{"opaque from beyond the edges", 0xFF405060u, 2, {-2, -1, 10, 6}, {0, 0}, {}},
             Case{"opaque at its own size", 0xFF405060u, 0, {0, 0, 6, 4}, {0, 0}, {}},
             Case{"opaque, translated back over all", 0xFF405060u, 2, {2, 1, 6, 4}, {-2, -1}, {}},
             Case{"a transparent pixel", kClear, 2, {0, 0, 6, 4}, {0, 0}, {}},
             Case{"a half-transparent pixel", 0x80FF0000u, 2, {0, 0, 6, 4}, {0, 0}, {}},
             Case{"a column short", 0xFF405060u, 2, {0, 0, 5, 4}, {0, 0}, {}},
             Case{"moved half a pixel", 0xFF405060u, 2, {0, 0, 6, 4}, {0.5, 0}, {}},
             Case{"clipped", 0xFF405060u, 2, {0, 0, 6, 4}, {0, 0}, {0, 0, 6, 3}},
         })
    {
        SCOPED_TRACE(c.name);
        // Size 0 gives a bitmap of the viewport's own 6 x 4 size, drawn unscaled; other sizes give
        // a square bitmap.
        const int32_t side = c.size == 0 ? 6 : c.size;
        const int32_t height = c.size == 0 ? 4 : c.size;
        const auto bitmap = OrbTest::MakeBitmap(
            side, height, [&](int x, int y) { return x == 0 && y == 0 ? c.corner : opaque(x, y); });
        const auto draw = [&]
        {
            // The clip, when present, is pushed outside the translation and popped after it, so
            // the state stack returns to its depth before the draw.
            if (c.clip.width > 0)
                mRenderer->PushClip(c.clip, {0, 0, 6, 4}, nullptr, true);
            mRenderer->PushStateTranslate(c.translation);
            mRenderer->DrawBitmap(bitmap, c.destination, 0);
            mRenderer->PopState();
            if (c.clip.width > 0)
                mRenderer->PopState();
        };
        // fresh is never drawn on before; used first gets an opaque red frame, so any pixel its
        // second frame neither clears nor replaces stays red and differs from fresh.
        auto fresh = MakeWindowContext(6, 4);
        Frame(fresh, {{0, 0, 6, 4}}, draw);
        auto used = MakeWindowContext(6, 4);
        Frame(used, {{0, 0, 6, 4}},
              [&] {
                  mRenderer->FillRect({0, 0, 6, 4}, RGBAColor::FromARGB(kRed), true);
              });
        Frame(used, {{0, 0, 6, 4}}, draw);
        // Every pixel must match exactly, with no tolerance.
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x)
                EXPECT_EQ(PictureOf(fresh).GetPixel(x, y), PictureOf(used).GetPixel(x, y)) << x << "," << y;
    }
}

TEST_F(LGDIRendererTest, PresentsTheDirtyRectanglesInTheReverseOfTheRegionsOrder)
{
    auto context = MakeWindowContext(8, 8);
    // Two disjoint rectangles and an empty paint, since only the presentations are checked.
    Frame(context, {{0, 0, 2, 2}, {5, 5, 3, 3}}, [] {});
    Orb::ArrayBuffer<RectT<int32_t>> listed;
    // The region's own listing order, which need not be the order in which the rectangles were
    // added.
    context->GetDirtyRegion().GetRects(listed);
    ASSERT_EQ(2u, listed.GetCount());
    const auto& presented = mWindow->GetPresentedRects();
    ASSERT_EQ(2u, presented.size());
    for (uint32_t i = 0; i < 2; ++i)
    {
        // With two rectangles, presented[0] must be the region's last and presented[1] its first.
        const RectT<int32_t>& rect = listed.GetAt(1 - i);
        EXPECT_EQ((Platform::PixelRect{rect.x, rect.y, rect.width, rect.height}), presented[i]);
    }
}

TEST_F(LGDIRendererTest, CopyAndScrollRefuseTheWindowsOwnContext)
{
    auto window = MakeWindowContext(4, 4);
    auto offscreen = MakeOffscreenContext(4, 4);
    // Written straight into the window's image with no frame, so the window's picture has red to
    // lose if a refused call touched it.
    Raster(window).GetCurrentSurface()->GetImage()->FillPixels({0, 0, 4, 4}, kRed);
    mRenderer->RenderStart(offscreen);
    // Called while the offscreen context is active; copy and scroll both return E_INVALIDARG when
    // given the window's context.
    EXPECT_EQ(Orb::E_INVALIDARG, mRenderer->CopyContextRect(window, {0, 0}, {0, 0, 4, 4}));
    EXPECT_EQ(Orb::E_INVALIDARG, mRenderer->ScrollContext(window, {1, 0}));
    mRenderer->RenderFinish(offscreen);
    // Neither the window's picture nor the active offscreen target changed.
    EXPECT_EQ(kRed, PictureOf(window).GetPixel(0, 0));
    EXPECT_EQ(0u, PictureOf(offscreen).GetPixel(0, 0));
}

TEST_F(LGDIRendererTest, CopiesARectangleOfAnOffscreenContextUnderTheTransform)
{
    auto source = MakeOffscreenContext(4, 4);
    Raster(source).GetCurrentSurface()->GetImage()->FillPixels({2, 2, 2, 2}, kBlue);
    auto target = MakeOffscreenContext(6, 4);
    mRenderer->RenderStart(target);
    mRenderer->PushStateTranslate({1, 0});
    // Traced: source pixel (2, 2) lies at (1, 1) within the source rectangle {1, 1, 3, 3}, so it
    // lands at (2, 1) + (1, 1) + translation (1, 0) = (4, 2); source (3, 3) lands at (5, 3),
    // giving blue at x 4..5 in rows 2 and 3.
    EXPECT_EQ(0, mRenderer->CopyContextRect(source, {2, 1}, {1, 1, 3, 3}));
    mRenderer->PopState();
    mRenderer->RenderFinish(target);
    EXPECT_EQ((std::vector<std::string>{"......", "......", "....bb", "....bb"}),
              Rows(PictureOf(target), kLegend));
}

TEST_F(LGDIRendererTest, ScrollMovesThePictureInSurfacePixelsWhateverTheStateOfTheSurfaceItLandsOn)
{
    auto context = MakeOffscreenContext(6, 2);
    // Both pictures carry a translation and a clip from drawing: the scroll must use neither.
    mRenderer->RenderStart(context);
    // This PushClip also moves the origin to the clip's corner (2, 0), as the origin check below
    // confirms, so x 0 is drawn at x 2.
    mRenderer->PushClip({2, 0, 2, 2}, {2, 0, 2, 2}, nullptr, false);
    mRenderer->FillRect({0, 0, 1, 2}, RGBAColor::FromARGB(kRed), true); // at x = 2
    // The two swaps give the spare surface the same translation and clip, then make the first
    // surface current again.
    Raster(context).SwapSurfaces();
    Orb::PointT<double> origin = context->GetState().GetOrigin();
    mRenderer->Translate({0, 0}); // the other picture takes the same translation and clip
    mRenderer->SetClipRect(context->GetState().clip);
    Raster(context).SwapSurfaces();
    EXPECT_EQ(Orb::PointT<double>(2, 0), origin);

    // Scrolling by 3 moves the red column from x 2 to x 5 in surface pixels, using neither the
    // origin nor the clip [2, 4); the spare surface is left holding the picture as it was before
    // the scroll.
    EXPECT_EQ(0, mRenderer->ScrollContext(context, {3, 0}));
    EXPECT_EQ((std::vector<std::string>{".....r", ".....r"}), Rows(PictureOf(context), kLegend));
    EXPECT_EQ((std::vector<std::string>{"..r...", "..r..."}),
              Rows(*Raster(context).GetSpareSurface()->GetPicture(), kLegend));
    // Drawing after the scroll is still under the context's state.
    mRenderer->FillRect({1, 0, 1, 1}, RGBAColor::FromARGB(kBlue), true);
    mRenderer->FillRect({5, 0, 1, 1}, RGBAColor::FromARGB(kBlue), true); // outside the clip
    mRenderer->PopState();
    mRenderer->RenderFinish(context);
    EXPECT_EQ((std::vector<std::string>{"...b.r", ".....r"}), Rows(PictureOf(context), kLegend));
}

TEST_F(LGDIRendererTest, AnOriginLeftOnAKeptSurfaceIsAppliedOnce)
{
    auto context = MakeOffscreenContext(12, 12);
    mRenderer->RenderStart(context);
    // The translation stays on the surface's state across RenderFinish and the next RenderStart.
    mRenderer->PushStateTranslate({4, 4}); // never popped
    mRenderer->RenderFinish(context);
    mRenderer->RenderStart(context);
    mRenderer->FillRect({0, 0, 1, 1}, RGBAColor::FromARGB(kRed), true);
    mRenderer->RenderFinish(context);
    // The fill at (0, 0) lands at (4, 4), not (8, 8): the next RenderStart does not add the origin
    // left on the surface a second time.
    EXPECT_EQ(kRed, PictureOf(context).GetPixel(4, 4));
    EXPECT_EQ(0u, PictureOf(context).GetPixel(8, 8));
}

TEST_F(LGDIRendererTest, ContextStackErrorsPassThroughAndLeaveTheActiveContext)
{
    auto outer = MakeOffscreenContext(4, 4);
    auto inner = MakeOffscreenContext(4, 4);
    // A null context is refused with std::runtime_error.
    EXPECT_THROW(mRenderer->RenderStart(nullptr), std::runtime_error);
    mRenderer->RenderStart(outer);
    mRenderer->RenderStart(inner);
    EXPECT_EQ(&Raster(inner), mRenderer->GetActiveContext());
    // Finishing a context that is not the innermost active one throws and changes nothing: inner
    // stays active and still receives the drawing.
    EXPECT_THROW(mRenderer->RenderFinish(outer), std::runtime_error);
    EXPECT_EQ(&Raster(inner), mRenderer->GetActiveContext());
    mRenderer->FillRect({0, 0, 1, 1}, RGBAColor::FromARGB(kRed), true);
    mRenderer->RenderFinish(inner);
    // Contexts nest as a stack: finishing inner makes outer active again, and finishing outer
    // leaves none.
    EXPECT_EQ(&Raster(outer), mRenderer->GetActiveContext());
    mRenderer->RenderFinish(outer);
    EXPECT_EQ(nullptr, mRenderer->GetActiveContext());
    EXPECT_EQ(kRed, PictureOf(inner).GetPixel(0, 0));
    EXPECT_EQ(0u, PictureOf(outer).GetPixel(0, 0));
}

TEST_F(LGDIRendererTest, CachedBitmapsUnusedSinceThePreviousPurgeGoAtMostEveryFiveMinutes)
{
    auto context = MakeOffscreenContext(8, 8);
    auto first = OrbTest::MakeBitmap(2, 2, [](int, int) { return kRed; });
    auto second = OrbTest::MakeBitmap(2, 2, [](int, int) { return kBlue; });
    // Looks through every cache slot for the bitmap and reports whether its entry still holds a
    // picture object.
    auto hasPicture = [&](const RCPtr<Orb::LBitmap>& bitmap)
    {
        auto& cache = mRenderer->GetBitmapCache();
        for (int32_t i = 0; i < cache.GetCapacity(); ++i)
            if (cache.GetEntry(i).id.bitmap.Get() == bitmap.Get())
                return bool(cache.GetEntry(i).object);
        return false;
    };
    // Advances the manual clock first and then runs a frame, so the frame sees the new time when
    // it decides whether to purge.
    auto frame = [&](const RCPtr<Orb::LBitmap>& bitmap, uint32_t advance)
    {
        ManualClock::now += advance;
        mRenderer->RenderStart(context);
        if (bitmap)
            mRenderer->DrawBitmap(bitmap, {0, 0, 4, 4}, Orb::kResizeStretch);
        mRenderer->RenderFinish(context);
    };
    // The initial purge mark from which the intervals below are measured.
    const uint32_t start = mRenderer->GetLastPurgeTime();
    frame(first, 0);
    frame(nullptr, 300000); // exactly five minutes: not yet
    EXPECT_EQ(start, mRenderer->GetLastPurgeTime());
    // 300001 units after the mark is more than 300000, so the purge runs and moves the mark to
    // start + 300001; first was used since the initial mark and keeps its picture.
    frame(nullptr, 1); // the first purge: everything was used since the (initial) mark
    EXPECT_EQ(start + 300001, mRenderer->GetLastPurgeTime());
    EXPECT_TRUE(hasPicture(first));
    // second is drawn 299999 units after the last purge, not more than 300000, so nothing goes.
    frame(second, 299999); // too early for the next one
    EXPECT_TRUE(hasPicture(first));
    // Now 300001 units since the last purge: first, unused since then, loses its picture, while
    // second keeps its.
    frame(nullptr, 2); // due: the first was not used since the last purge, the second was
    EXPECT_FALSE(hasPicture(first));
    EXPECT_TRUE(hasPicture(second));
    // The clock wrapping past 2^32 is still a step forward.
    ManualClock::now = 0xFFFFFFF0u;
    // Jumping the clock far ahead makes a purge due at once, moving the mark to 0xFFFFFFF0.
    frame(nullptr, 0);
    const uint32_t wrappedPurge = mRenderer->GetLastPurgeTime();
    EXPECT_EQ(0xFFFFFFF0u, wrappedPurge);
    // 0xFFFFFFF0 + 0x20 wraps to 0x10; unsigned subtraction still gives 0x20 elapsed, far under
    // 300000, so no purge runs.
    frame(nullptr, 0x20);
    EXPECT_EQ(wrappedPurge, mRenderer->GetLastPurgeTime());
}

TEST_F(LGDIRendererTest, AWindowKeepsItsPictureForAnExpose)
{
    auto context = MakeWindowContext(3, 1);
    Frame(context, {{0, 0, 3, 1}},
          [&] {
              mRenderer->FillRect({0, 0, 3, 1}, RGBAColor::FromARGB(kBlue), true);
          });
    // Resizing the window blanks its image to opaque black, the legend's '_'.
    mWindow->Resize(3, 1);
    EXPECT_EQ((std::vector<std::string>{"___"}), Rows(mWindow->GetWindowImage(), kLegend));
    // Expose repaints the window from the context's kept picture without a new frame.
    mWindow->Expose();
    EXPECT_EQ((std::vector<std::string>{"bbb"}), Rows(mWindow->GetWindowImage(), kLegend));
}

TEST_F(LGDIRendererTest, IsKindOneOfTheRendererFactoryOnceRegistered)
{
    // From here on the factory creates an LGDIRenderer for kind 1.
    Orb::LGDIRenderer::RegisterRendererKind();
    RCPtr<Orb::LRenderer> renderer = Orb::LRenderer::Create(1, {0, 0, 10, 10}, nullptr);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(1, renderer->GetRendererType());
    EXPECT_NE(nullptr, dynamic_cast<Orb::LGDIRenderer*>(renderer.Get()));
    // Registers nullptr for kind 1, undoing the registration for the tests that follow.
    Orb::LRenderer::RegisterCreator(1, nullptr);
}

} // namespace
