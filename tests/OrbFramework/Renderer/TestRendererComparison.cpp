// The raster and the GL renderer draw the same things alike: each drawing is made by both and the
// pictures compared with a tolerance. The operations where the two back ends were specified to differ
// behave one way on both: a polygon's outline is closed, an unblended fill replaces pixels in the
// surface's own coordinates, and tiled or centred bitmaps stay inside their destination.
// With ORB_RENDER_PICTURES naming a folder, both pictures of every drawing are written there.
#include "OrbFramework/Renderer/Gdi/LGDIRenderContextInfo.h"
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/Support/BothRenderers.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"
#include "OrbFramework/Renderer/Support/ScopedMeasurementSource.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LBitmapData.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace Orb;
using namespace OrbTest;

namespace
{

constexpr int kWidth = 96;
constexpr int kHeight = 64;

RGBAColor Colour(uint32_t argb)
{
    return RGBAColor::FromARGB(argb);
}

void Background(LRenderer& renderer)
{
    renderer.FillRect(RectT<int32_t>(0, 0, kWidth, kHeight), Colour(0xFFF0F0F0u), true);
}

PolylineT<float> Polyline(std::initializer_list<PointT<float>> points)
{
    PolylineT<float> line;
    for (const PointT<float>& p : points)
        line.AddVertex(p);
    return line;
}

// A 6 x 4 bitmap: red left half, blue right half, green top row.
RCPtr<LBitmap> SmallBitmap()
{
    RCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap(PointT<int32_t>(6, 4), Colour(0xFFFF0000u));
    LBitmapData data(bitmap, kBitmapLockWrite);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            *static_cast<uint32_t*>(data.GetWritablePixelAddress(x, y)) = y == 0  ? 0xFF00C000u
                                                                          : x < 3 ? 0xFFFF0000u
                                                                                  : 0xFF0000FFu;
    return bitmap;
}

struct Scene
{
    const char* name;
    Drawing drawing;
    int tolerance;
    int allowedPixels;
};

// A 13 x 13 bitmap whose pixels tell their place: red 16 x column + 8, green 16 x row + 8.
RCPtr<LBitmap> PlaceBitmap()
{
    RCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap(PointT<int32_t>(13, 13), Colour(0xFF000000u));
    LBitmapData data(bitmap, kBitmapLockWrite);
    for (uint32_t y = 0; y < 13; ++y)
        for (uint32_t x = 0; x < 13; ++x)
            *static_cast<uint32_t*>(data.GetWritablePixelAddress(int32_t(x), int32_t(y))) =
                0xFF000080u | (16 * x + 8) << 16 | (16 * y + 8) << 8;
    return bitmap;
}

uint32_t gNow = 0;
uint32_t Now()
{
    return gNow;
}

// A renderer of either kind with what the tests below read of it; both run on the clock above.
struct BackEnd
{
    const char* name;
    RCPtr<LRenderer> renderer;
    std::function<Picture(const RCPtr<LRenderContextInfo>&)> read;
    std::function<int()> cachedBitmaps; // bitmaps (or their pictures) held by the renderer's cache
};

template <class Cache> int Held(const Cache& cache)
{
    int held = 0;
    for (int32_t i = 0; i < cache.GetIndexedCount(); ++i)
        held += cache.GetEntry(i).object ? 1 : 0;
    return held;
}

// The raster renderer, and the GL renderer where this machine has a GL context.
std::vector<BackEnd> BackEnds()
{
    std::vector<BackEnd> ends;
    RCPtr<LGDIRenderer> raster(new LGDIRenderer(&Now));
    ends.push_back({"raster", raster,
                    [](const RCPtr<LRenderContextInfo>& context)
                    {
                        const auto& image =
                            *dynamic_cast<LGDIRenderContextInfo&>(*context).GetCurrentSurface()->GetImage();
                        const RectT<int32_t>& viewport = context->GetViewport();
                        Picture picture{viewport.width, viewport.height, {}};
                        for (int y = 0; y < viewport.height; ++y)
                            for (int x = 0; x < viewport.width; ++x)
                                picture.pixels.push_back(image.GetPixel(x, y));
                        return picture;
                    },
                    [raster] { return Held(raster->GetBitmapCache()); }});
    UseHeadlessVideoDriver();
    try
    {
        RCPtr<LGLRenderer> gl =
            DynamicCast<LGLRenderer>(LRenderer::Create(kRendererOpenGL, RectT<int32_t>(), nullptr));
        gl->SetMillisecondClock(&Now);
        ends.push_back({"GL", gl,
                        [gl](const RCPtr<LRenderContextInfo>& context)
                        {
                            const RectT<int32_t>& viewport = context->GetViewport();
                            return Picture{viewport.width, viewport.height, gl->ReadSurface(context)};
                        },
                        [gl] { return Held(gl->GetBitmapTextures()); }});
    }
    catch (const std::runtime_error&)
    {
    }
    return ends;
}

} // namespace

TEST(RendererComparison, BothRenderersDrawAlike)
{
    const RCPtr<LBitmap> bitmap = SmallBitmap();
    PolylineT<float> zigzag = Polyline({{5, 50}, {20, 35}, {35, 50}, {50, 35}});
    PolylineT<float> star = Polyline({{60, 5}, {90, 15}, {62, 25}, {75, 2}, {85, 28}});
    ColorRectListT<float> list;
    list.Add(RectT<float>(2, 2, 10, 6), 0xFF2060A0u);
    list.Add(RectT<float>(8, 4, 10, 6), 0xC0E08000u);
    const std::vector<Scene> scenes = {
        {"fills and blending",
         [](LRenderer& r)
         {
             Background(r);
             r.FillRect(RectT<int32_t>(4, 4, 40, 30), Colour(0xFF3070C0u), true);
             r.FillRect(RectT<int32_t>(20, 14, 40, 30), Colour(0x80E02020u), true);
             r.FillAndStrokeRect(RectT<int32_t>(64, 8, 20, 20), Colour(0xFF20A040u), Colour(0x00000000u), 1);
         },
         2, 0},
        {"clips and origins",
         [](LRenderer& r)
         {
             Background(r);
             r.PushClip(RectT<double>(10, 10, 50, 40), RectT<double>(10, 10, 50, 40), nullptr, false);
             r.FillRect(RectT<int32_t>(-5, -5, 100, 100), Colour(0xFF808000u), true);
             r.PushClip(RectT<double>(5, 5, 20, 20), RectT<double>(0, 0, 100, 100), nullptr, true);
             r.FillRect(RectT<int32_t>(0, 0, 100, 100), Colour(0xFF0080FFu), true);
             r.PopState();
             r.PopState();
         },
         2, 0},
        {"bitmaps in every mode",
         [&](LRenderer& r)
         {
             Background(r);
             r.DrawBitmap(bitmap, RectT<int32_t>(2, 2, 6, 4), kResizeStretch);
             r.DrawBitmap(bitmap, RectT<int32_t>(12, 2, 14, 9), kResizeTile);
             r.DrawBitmap(bitmap, RectT<int32_t>(30, 2, 10, 8), kResizeCenter);
             r.DrawBitmap(bitmap, RectT<int32_t>(44, 2, 4, 2), kResizeCenter);
             r.DrawBitmap(bitmap, RectT<int32_t>(2, 20, 24, 16), kResizeStretch);
         },
         // both stretch bilinearly with the edge pixels repeated
         24, 0},
        {"colour rectangle lists",
         [&](LRenderer& r)
         {
             Background(r);
             r.DrawColorRectList(list, PointT<double>(5, 5), true);
         },
         2, 0},
        {"filled polygons",
         [&](LRenderer& r)
         {
             Background(r);
             r.FillPolygon(star, Colour(0xFF6020A0u), PointT<float>(0, 0), PointT<float>(1, 1), true);
             r.FillPolygon(zigzag, Colour(0xFF208060u), PointT<float>(0, 0), PointT<float>(1, 1), true);
         },
         // edges are rasterised by two different rules
         255, 80},
        {"outlines and lines",
         [&](LRenderer& r)
         {
             Background(r);
             r.StrokeRect(RectT<int32_t>(4, 4, 30, 20), Colour(0xFF000000u), 1);
             r.DrawLine(PointT<float>(40, 10), PointT<float>(90, 10), Colour(0xFF000000u), 1);
             r.DrawPolygon(zigzag, Colour(0xFF000000u), PointT<float>(0, 0), PointT<float>(1, 1), false);
         },
         // smoothed GL lines against aliased raster ones: the covered pixels agree, their shade not all
         255, 90},
    };
    const char* folder = std::getenv("ORB_RENDER_PICTURES");
    for (const Scene& scene : scenes)
    {
        SCOPED_TRACE(scene.name);
        const Picture raster = DrawRaster(kWidth, kHeight, scene.drawing);
        Picture gl;
        if (!DrawGL(kWidth, kHeight, scene.drawing, gl))
            GTEST_SKIP() << "no GL context here";
        if (folder != nullptr)
        {
            WritePicture(raster, std::string(folder) + "/" + scene.name + " raster.pam");
            WritePicture(gl, std::string(folder) + "/" + scene.name + " gl.pam");
        }
        EXPECT_TRUE(PicturesMatch(raster, gl, scene.tolerance, scene.allowedPixels));
    }
}

// Draws with the raster renderer, and with GL where a context can be had, and runs the same checks on
// each picture under its renderer's name. False when there was no GL.
bool CheckOnBoth(const Drawing& drawing, const std::function<void(const Picture*)>& check)
{
    Picture gl;
    const bool haveGL = DrawGL(kWidth, kHeight, drawing, gl);
    const Picture raster = DrawRaster(kWidth, kHeight, drawing);
    {
        SCOPED_TRACE("raster");
        check(&raster);
    }
    if (haveGL)
    {
        SCOPED_TRACE("GL");
        check(&gl);
    }
    return haveGL;
}

// The three operations the back ends were specified to do differently, decided one way and checked
// on both.
TEST(RendererComparison, DecidedDifferencesHoldOnBoth)
{
    const RCPtr<LBitmap> bitmap = SmallBitmap();
    PolylineT<float> triangle = Polyline({{10, 10}, {40, 10}, {10, 40}});
    const Drawing drawing = [&](LRenderer& r)
    {
        Background(r);
        // A polygon's outline is closed: the edge back from (10, 40) to (10, 10) is drawn.
        r.DrawPolygon(triangle, Colour(0xFF000000u), PointT<float>(0, 0), PointT<float>(1, 1), false);
        r.PushClip(RectT<double>(50, 30, 10, 10), RectT<double>(50, 30, 10, 10), nullptr, false);
        // An unblended fill: surface coordinates, neither origin nor clip, alpha kept.
        r.FillRect(RectT<int32_t>(60, 2, 8, 8), Colour(0x80FF0000u), false);
        r.PopState();
        // Tiles and centred pictures are cut at their destination.
        r.DrawBitmap(bitmap, RectT<int32_t>(70, 30, 10, 6), kResizeTile);
        r.DrawBitmap(bitmap, RectT<int32_t>(70, 50, 2, 2), kResizeCenter);
    };
    const bool haveGL = CheckOnBoth(drawing, [&](const Picture* picture)
    {
        EXPECT_LT(picture->At(10, 25) & 0xFFu, 0x80u) << std::hex << picture->At(10, 25); // the closing edge
        EXPECT_EQ(picture->At(60, 2), 0x80FF0000u);
        EXPECT_EQ(picture->At(67, 9), 0x80FF0000u);
        EXPECT_EQ(picture->At(68, 9), 0xFFF0F0F0u);
        EXPECT_EQ(picture->At(79, 35) & 0xFF000000u, 0xFF000000u);
        EXPECT_EQ(picture->At(80, 35), 0xFFF0F0F0u); // past the tiled destination
        EXPECT_EQ(picture->At(76, 36), 0xFFF0F0F0u);
        EXPECT_EQ(picture->At(69, 50), 0xFFF0F0F0u); // around the centred one
        EXPECT_EQ(picture->At(72, 50), 0xFFF0F0F0u);
        EXPECT_EQ(picture->At(70, 52), 0xFFF0F0F0u);
    });
    if (!haveGL)
        GTEST_SKIP() << "no GL context here: only the raster renderer was checked";
}

// Text: the two back ends rasterise glyphs their own way (pango and FreeType), so the ink is compared
// by its box: where the words start, their baseline and their length agree within a few pixels.
TEST(RendererComparison, TextInkLandsInTheSamePlace)
{
    const Drawing drawing = [](LRenderer& r)
    {
        Background(r);
        RCPtr<LFont> font = LFont::Get(WString(u"Liberation Sans"), 12, 0);
        r.DrawText(WString(u"Hello GL"), *font, PointT<int32_t>(6, 8), Colour(0xFF000000u));
    };
    struct Ink
    {
        int left = 1000, top = 1000, right = -1, bottom = -1;
    };
    auto inkOf = [](const Picture& picture)
    {
        Ink ink;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if ((picture.At(x, y) & 0xFFu) < 0x80)
                {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    };
    // The font's line metrics come from the application's measuring renderer, the raster one.
    {
        ScopedMeasurementSource measurer{RCPtr<LMeasurementRenderer>(new LGDIRenderer())};
        LFont::Get(WString(u"Liberation Sans"), 12, 0)->GetHeight();
    }
    Picture glPicture;
    const Picture rasterPicture = DrawRaster(kWidth, kHeight, drawing);
    if (!DrawGL(kWidth, kHeight, drawing, glPicture))
        GTEST_SKIP() << "no GL context here";
    if (const char* folder = std::getenv("ORB_RENDER_PICTURES"))
    {
        WritePicture(rasterPicture, std::string(folder) + "/text raster.pam");
        WritePicture(glPicture, std::string(folder) + "/text gl.pam");
    }
    const Ink a = inkOf(rasterPicture);
    const Ink b = inkOf(glPicture);
    ASSERT_GE(a.right, 0);
    ASSERT_GE(b.right, 0);
    EXPECT_NEAR(a.left, b.left, 2);
    EXPECT_NEAR(a.bottom, b.bottom, 2);
    EXPECT_NEAR(a.top, b.top, 2);
    EXPECT_NEAR(a.right, b.right, 4);
}

// A bitmap centred into a destination of another size lands on whole pixels, left and top at
// floor((destination - bitmap) / 2): the odd pixel of a margin goes right and below, the odd pixel
// that a smaller destination cuts off goes on the left and at the top.
TEST(RendererComparison, CentredBitmapsSitOnWholePixelsAlike)
{
    const RCPtr<LBitmap> bitmap = PlaceBitmap();
    const std::vector<int> sizes = {9, 10, 11, 12, 14, 15};
    const Drawing drawing = [&](LRenderer& r)
    {
        Background(r);
        int x = 2;
        for (int size : sizes)
        {
            r.DrawBitmap(bitmap, RectT<int32_t>(x, 4, size, size), kResizeCenter);
            x += size + 3;
        }
    };
    const bool haveGL = CheckOnBoth(drawing, [&](const Picture* picture)
    {
        int x = 2;
        for (int size : sizes)
        {
            SCOPED_TRACE(size);
            const int left = int(std::floor((size - 13) / 2.0));
            int wrong = 0;
            for (int j = 0; j < size; ++j)
                for (int i = 0; i < size; ++i)
                {
                    const int sx = i - left;
                    const int sy = j - left;
                    const bool inside = sx >= 0 && sx < 13 && sy >= 0 && sy < 13;
                    const uint32_t expected =
                        inside ? 0xFF000080u | uint32_t(16 * sx + 8) << 16 | uint32_t(16 * sy + 8) << 8
                               : 0xFFF0F0F0u;
                    const uint32_t got = picture->At(x + i, 4 + j);
                    bool near = true;
                    for (int shift = 0; shift < 32; shift += 8)
                        near = near &&
                               std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) <= 4;
                    if (!near && ++wrong <= 3)
                        ADD_FAILURE()
                            << "at (" << i << "," << j << ") " << std::hex << got << " for " << expected;
                }
            x += size + 3;
        }
    });
    if (!haveGL)
        GTEST_SKIP() << "no GL context here: only the raster renderer was checked";
}

// A scroll leaves the strip it uncovers transparent, as a fresh surface is.
TEST(RendererComparison, ScrollingClearsTheUncoveredStrip)
{
    const std::vector<BackEnd> ends = BackEnds();
    for (const BackEnd& end : ends)
    {
        SCOPED_TRACE(end.name);
        RCPtr<LRenderContextInfo> context;
        end.renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, 24, 16), nullptr, 1, context);
        end.renderer->RenderStart(context);
        end.renderer->FillRect(RectT<int32_t>(0, 0, 24, 16), Colour(0xFFFF0000u), true);
        end.renderer->RenderFinish(context);
        EXPECT_EQ(end.renderer->ScrollContext(context, PointT<int32_t>(5, -3)), 0);
        const Picture picture = end.read(context);
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {4, 15}, {23, 13}, {5, 15}})
            EXPECT_EQ(picture.At(x, y), 0u) << x << "," << y;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 0}, {23, 12}})
            EXPECT_EQ(picture.At(x, y), 0xFFFF0000u) << x << "," << y;
    }
    if (ends.size() < 2)
        GTEST_SKIP() << "no GL context here: only the raster renderer was checked";
}

// A purge drops what was not used since the previous purge: a bitmap drawn just before the first
// purge and not since is gone after the second, and kept by the first.
TEST(RendererComparison, PurgesDropWhatWasNotUsedSinceThePreviousPurge)
{
    static_assert(LGLRenderer::kPurgeInterval == LGDIRenderer::kPurgeIntervalMilliseconds);
    const RCPtr<LBitmap> bitmap = SmallBitmap();
    gNow = 0xFFFF0000u; // the clock wraps on the way
    const std::vector<BackEnd> ends = BackEnds();
    for (const BackEnd& end : ends)
    {
        SCOPED_TRACE(end.name);
        RCPtr<LRenderContextInfo> context;
        end.renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, 16, 16), nullptr, 1, context);
        auto pass = [&](bool draw)
        {
            end.renderer->RenderStart(context);
            if (draw)
                end.renderer->DrawBitmap(bitmap, RectT<int32_t>(0, 0, 12, 8), kResizeStretch);
            end.renderer->RenderFinish(context);
        };
        const uint32_t start = gNow;
        pass(true);
        EXPECT_EQ(end.cachedBitmaps(), 1);
        gNow = start + LGLRenderer::kPurgeInterval + 1;
        pass(false);
        EXPECT_EQ(end.cachedBitmaps(), 1) << "the first purge keeps what was used before it";
        gNow = start + 2 * (LGLRenderer::kPurgeInterval + 1);
        pass(false);
        EXPECT_EQ(end.cachedBitmaps(), 0) << "the second purge drops what was not used since the first";
        gNow = start;
    }
    if (ends.size() < 2)
        GTEST_SKIP() << "no GL context here: only the raster renderer was checked";
}
