// The raster and the GL renderer draw the same things alike: each drawing is made by both and the
// pictures compared with a tolerance. The operations where the two back ends were specified to differ
// behave one way on both: a polygon's outline is closed, an unblended fill replaces pixels in the
// surface's own coordinates, and tiled or centred bitmaps stay inside their destination.
// With ORB_RENDER_PICTURES naming a folder, both pictures of every drawing are written there.
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/Support/BothRenderers.h"
#include "OrbFramework/Renderer/Support/ScopedMeasurementSource.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LBitmapData.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <cstdlib>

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
    Picture gl;
    const bool haveGL = DrawGL(kWidth, kHeight, drawing, gl);
    const Picture raster = DrawRaster(kWidth, kHeight, drawing);
    for (const Picture* picture : std::initializer_list<const Picture*>{&raster, haveGL ? &gl : nullptr})
    {
        if (picture == nullptr)
            continue;
        SCOPED_TRACE(picture == &raster ? "raster" : "GL");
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
    }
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
