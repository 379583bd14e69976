// The GL renderer's drawing operations and their display-list and texture caches.
#include "OrbFramework/Renderer/Support/GLRendererFixture.h"
#include "OrbFramework/Renderer/Support/ScopedMeasurementSource.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LBitmapData.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <GL/gl.h>

#include <functional>
#include <string>

using namespace Orb;
using namespace OrbTest;

namespace
{

using GLRendererDrawing = GLRendererFixture;

// A bitmap whose left half is red and right half blue, with a green top row.
RCPtr<LBitmap> TwoColourBitmap(int width, int height)
{
    RCPtr<LBitmap> bitmap =
        LBitmap::CreateFilledBitmap(PointT<int32_t>(width, height), RGBAColor::FromARGB(kRed));
    LBitmapData data(bitmap, kBitmapLockWrite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *static_cast<uint32_t*>(data.GetWritablePixelAddress(x, y)) = y == 0          ? kGreen
                                                                          : x < width / 2 ? kRed
                                                                                          : kBlue;
    return bitmap;
}

PolylineT<float> Polyline(std::initializer_list<PointT<float>> points)
{
    PolylineT<float> line;
    for (const PointT<float>& p : points)
        line.AddVertex(p);
    return line;
}

// The display list a cache holds for the shape, without counting as a use.
template <class Shape>
LGLDisplayList* CachedList(const LGLRenderer::DisplayListCache& cache, const Shape& shape)
{
    for (int32_t i = 0; i < cache.GetIndexedCount(); ++i)
        if (cache.GetEntry(i).id == Shape::GetHandle(shape))
            return cache.GetEntry(i).object.Get();
    return nullptr;
}

} // namespace

TEST_F(GLRendererDrawing, BitmapsStretchTileAndCentreInsideTheirDestination)
{
    const RCPtr<LBitmap> bitmap = TwoColourBitmap(8, 4);
    struct Case
    {
        const char* what;
        RectT<int32_t> destination;
        int32_t resizeType;
        std::vector<std::tuple<int, int, uint32_t>> expected;
    };
    const std::vector<Case> cases = {
        {"one to one, any type",
         {0, 0, 8, 4},
         7,
         {{0, 0, kGreen}, {3, 1, kRed}, {4, 1, kBlue}, {8, 1, kClear}}},
        {"stretched",
         {0, 0, 16, 8},
         kResizeStretch,
         {{0, 0, kGreen}, {5, 4, kRed}, {11, 5, kBlue}, {15, 7, kBlue}, {16, 7, kClear}}},
        {"tiled, the last tiles cut",
         {0, 0, 12, 6},
         kResizeTile,
         {{0, 0, kGreen},
          {8, 0, kGreen},
          {8, 1, kRed},
          {11, 5, kRed},
          {12, 1, kClear},
          {0, 4, kGreen},
          {0, 6, kClear}}},
        {"tiled into nothing", {0, 0, 0, 6}, kResizeTile, {{0, 0, kClear}}},
        {"centred into a larger area",
         {0, 0, 12, 8},
         kResizeCenter,
         {{1, 1, kClear}, {2, 2, kGreen}, {9, 5, kBlue}, {10, 5, kClear}}},
        {"centred into a smaller area, cut",
         {10, 10, 4, 2},
         kResizeCenter,
         {{10, 10, kRed},
          {11, 11, kRed},
          {12, 11, kBlue},
          {9, 11, kClear},
          {14, 11, kClear},
          {12, 12, kClear}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mContext = MakeContext();
        Pass([&] { mRenderer->DrawBitmap(bitmap, c.destination, c.resizeType); });
        for (auto [x, y, colour] : c.expected)
            EXPECT_EQ(Pixel(x, y), colour) << x << "," << y;
    }
    // Sub-bitmaps of one sheet share its texture.
    const RCPtr<LBitmap> right = bitmap->CreateSubBitmap(4, 0, 4, 4);
    Pass([&] { mRenderer->DrawBitmap(right, RectT<int32_t>(30, 30, 4, 4), kResizeStretch); });
    EXPECT_EQ(Pixel(30, 31), kBlue);
    EXPECT_EQ(mRenderer->GetBitmapTextures().GetIndexedCount(), 1);
}

TEST_F(GLRendererDrawing, BitmapMisuseThrows)
{
    const RCPtr<LBitmap> bitmap = TwoColourBitmap(8, 4);
    const RCPtr<LBitmap> noPixels(new LBitmap());
    const std::string nullBitmap = "Failed Result : OrbRESULT = 80070057 : Orb::LGLRenderer::DrawBitmap";
    const std::string badType = "Logic Error : Invalid ResizeType passed to DrawBitmap! : ";
    const struct
    {
        const char* what;
        RCPtr<LBitmap> bitmap;
        RectT<int32_t> destination;
        int32_t resizeType;
        std::string thrown; // the start of the text; empty when nothing is thrown
    } cases[] = {
        {"no bitmap", nullptr, {0, 0, 8, 4}, kResizeStretch, nullBitmap},
        {"an unknown type, sizes differ", bitmap, {0, 0, 9, 4}, 3, badType},
        {"no pixels, an unknown type", noPixels, {0, 0, 9, 4}, 3, badType},
        {"no pixels, a negative type", noPixels, {0, 0, 9, 4}, -1, badType},
        {"no pixels, a known type", noPixels, {0, 0, 9, 4}, kResizeTile, ""},
        {"no pixels into no area: one to one, any type", noPixels, {0, 0, 0, 0}, 3, ""},
    };
    mRenderer->RenderStart(mContext);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string thrown;
        try
        {
            mRenderer->DrawBitmap(c.bitmap, c.destination, c.resizeType);
        }
        catch (const std::exception& error)
        {
            thrown = error.what();
        }
        if (c.thrown.empty())
            EXPECT_EQ(thrown, "");
        else
            EXPECT_EQ(thrown.rfind(c.thrown, 0), 0u) << thrown;
    }
    mRenderer->RenderFinish(mContext);
}

// A sheet changed after its texture was made (a tint) is uploaded again.
TEST_F(GLRendererDrawing, ChangedSheetsAreUploadedAgain)
{
    const RCPtr<LBitmap> bitmap = TwoColourBitmap(8, 4);
    Pass([&] { mRenderer->DrawBitmap(bitmap, RectT<int32_t>(0, 0, 8, 4), kResizeStretch); });
    EXPECT_EQ(Pixel(1, 1), kRed);
    {
        LBitmapData data(bitmap, kBitmapLockWrite);
        *static_cast<uint32_t*>(data.GetWritablePixelAddress(1, 1)) = kGreen;
    }
    bitmap->GetPixelImage()->MarkChanged();
    Pass([&] { mRenderer->DrawBitmap(bitmap, RectT<int32_t>(0, 0, 8, 4), kResizeStretch); });
    EXPECT_EQ(Pixel(1, 1), kGreen);
}

TEST_F(GLRendererDrawing, FillRectReplacesOrBlends)
{
    Pass(
        [&]
        {
            mRenderer->FillRect(RectT<int32_t>(0, 0, 40, 40), RGBAColor::FromARGB(kBlue), true);
            mRenderer->PushClip(RectT<double>(5, 5, 10, 10), RectT<double>(5, 5, 10, 10), nullptr, false);
            // Replacing: in surface coordinates (the origin does not apply), alpha included, not cut by the
            // clip.
            mRenderer->FillRect(RectT<int32_t>(0, 0, 20, 4), RGBAColor::FromARGB(0x80FF0000u), false);
            // Blending: inside the clip only.
            mRenderer->FillRect(RectT<int32_t>(0, 5, 30, 2), RGBAColor::FromARGB(kGreen), true);
            mRenderer->PopState();
        });
    EXPECT_EQ(Pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(Pixel(19, 3), 0x80FF0000u);
    EXPECT_EQ(Pixel(20, 3), kBlue);
    EXPECT_EQ(Pixel(0, 4), kBlue);
    EXPECT_EQ(Pixel(5, 10), kGreen);
    EXPECT_EQ(Pixel(14, 11), kGreen);
    EXPECT_EQ(Pixel(15, 10), kBlue); // the clip ends at 15
}

// Outlines pass through pixel centres: (x, y, w, h) covers the columns x to x + w; a polygon's
// outline is closed.
TEST_F(GLRendererDrawing, OutlinesCoverTheirEdgePixels)
{
    PolylineT<float> triangle = Polyline({{30, 5}, {50, 5}, {30, 25}});
    Pass(
        [&]
        {
            mRenderer->StrokeRect(RectT<int32_t>(2, 2, 10, 8), RGBAColor::FromARGB(kRed), 1);
            mRenderer->DrawPolygon(triangle, RGBAColor::FromARGB(kGreen), {0, 0}, {1, 1}, false);
            mRenderer->DrawLine(PointT<float>(2, 40), PointT<float>(20, 40), RGBAColor::FromARGB(kBlue), 1);
        });
    // Mid-edge pixels are covered fully; the corners, where smoothed line ends meet, at least partly.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{7, 2}, {2, 6}, {12, 6}, {7, 10}})
        EXPECT_EQ(Pixel(x, y), kRed) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {12, 2}, {12, 10}, {2, 10}})
        EXPECT_GE(Pixel(x, y) >> 24, 0x40u) << x << "," << y;
    EXPECT_EQ(Pixel(7, 1), kClear);
    EXPECT_EQ(Pixel(7, 11), kClear);
    EXPECT_EQ(Pixel(7, 6), kClear);
    EXPECT_EQ(Pixel(40, 5) & 0xFF00FF00u, kGreen);
    EXPECT_EQ(Pixel(30, 15) & 0xFF00FF00u, kGreen);
    EXPECT_EQ(Pixel(40, 15) & 0xFF00FF00u, kGreen); // the closing edge (50,5)-(30,25)
    EXPECT_EQ(Pixel(10, 40), kBlue);
}

// A new surface's set-up turns texturing on while the texture drawn last is still bound: the outlines
// drawn first on it take their own colour, untinted by that texture.
TEST_F(GLRendererDrawing, OutlinesAreNotTintedByTheLastTexture)
{
    const RCPtr<LBitmap> red = LBitmap::CreateFilledBitmap(PointT<int32_t>(4, 4), RGBAColor::FromARGB(kRed));
    const RGBAColor blue = RGBAColor::FromARGB(kBlue);
    PolylineT<float> triangle = Polyline({{30, 5}, {50, 5}, {30, 25}});
    const struct
    {
        const char* what;
        std::function<void()> draw;
        int x;
        int y;
    } cases[] = {
        {"StrokeRect", [&] { mRenderer->StrokeRect(RectT<int32_t>(2, 2, 10, 8), blue, 1); }, 7, 2},
        {"DrawLine", [&] { mRenderer->DrawLine(PointT<float>(2, 40), PointT<float>(20, 40), blue, 1); }, 10,
         40},
        {"DrawPolygon",
         [&] {
             mRenderer->DrawPolygon(triangle, blue, {0, 0}, {1, 1}, false);
         },
         40, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Pass([&] { mRenderer->DrawBitmap(red, RectT<int32_t>(0, 0, 4, 4), kResizeStretch); });
        ASSERT_EQ(Pixel(1, 1), kRed);
        mContext = MakeContext();
        Pass(c.draw);
        // Opaque and fully blue (the polygon's smoothed edge may spill into the other channels).
        EXPECT_EQ(Pixel(c.x, c.y) & 0xFF0000FFu, kBlue) << std::hex << Pixel(c.x, c.y);
    }
}

TEST_F(GLRendererDrawing, ColourRectListsPaintTheFirstRectangleOnTop)
{
    ColorRectListT<float> list;
    list.Add(RectT<float>(0, 0, 10, 10), kRed);
    list.Add(RectT<float>(5, 0, 10, 10), kBlue);
    list.SetScale(2, 1);
    Pass([&] { mRenderer->DrawColorRectList(list, PointT<double>(1, 1), true); });
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(Pixel(20, 5), kRed);
    EXPECT_EQ(Pixel(21, 5), kBlue);
    EXPECT_EQ(Pixel(30, 5), kBlue);
    EXPECT_EQ(Pixel(31, 5), kClear);
}

TEST_F(GLRendererDrawing, FillPolygonTessellates)
{
    PolylineT<float> shape = Polyline({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    Pass([&] { mRenderer->FillPolygon(shape, RGBAColor::FromARGB(kRed), {2, 2}, {1, 1}, true); });
    EXPECT_EQ(Pixel(7, 7), kRed);
    EXPECT_EQ(Pixel(17, 7), kRed);
    EXPECT_EQ(Pixel(7, 27), kRed);
    EXPECT_EQ(Pixel(17, 22), kClear);
}

// A cached shape compiles once while unchanged; a change compiles anew and, for polygons, drops the
// other form's list; drawing without the cache drops the lists.
TEST_F(GLRendererDrawing, DisplayListsFollowTheChangedFlag)
{
    PolylineT<float> shape = Polyline({{5, 5}, {30, 5}, {30, 30}});
    auto& fills = mRenderer->GetPolygonFillLists();
    auto& outlines = mRenderer->GetPolygonOutlineLists();
    Pass(
        [&]
        {
            mRenderer->FillPolygon(shape, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, true);
            mRenderer->DrawPolygon(shape, RGBAColor::FromARGB(kBlue), {0, 0}, {1, 1}, true);
        });
    LGLDisplayList* const fill = CachedList(fills, shape);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(CachedList(outlines, shape), nullptr);
    EXPECT_NE(fill->GetFirstList(), -1);
    Pass([&] { mRenderer->FillPolygon(shape, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, true); });
    EXPECT_EQ(CachedList(fills, shape), fill); // unchanged: called, not compiled again
    EXPECT_EQ(Pixel(25, 10), kRed);

    shape.AddVertex(PointT<float>(5, 30));
    Pass([&] { mRenderer->DrawPolygon(shape, RGBAColor::FromARGB(kBlue), {0, 0}, {1, 1}, true); });
    EXPECT_EQ(CachedList(fills, shape), nullptr); // the changed shape's fill list went with the change
    EXPECT_NE(CachedList(outlines, shape), nullptr);
    Pass([&] { mRenderer->DrawPolygon(shape, RGBAColor::FromARGB(kBlue), {0, 0}, {1, 1}, false); });
    EXPECT_EQ(CachedList(outlines, shape), nullptr);

    PolylineT<float> line = Polyline({{0, 40}, {40, 40}});
    Pass([&] { mRenderer->DrawPolyline(line, RGBAColor::FromARGB(kGreen), {0, 0}, {1, 1}, true); });
    EXPECT_NE(CachedList(mRenderer->GetLineStripLists(), line), nullptr);
    Pass([&] { mRenderer->DrawPolyline(line, RGBAColor::FromARGB(kGreen), {0, 0}, {1, 1}, false); });
    EXPECT_EQ(CachedList(mRenderer->GetLineStripLists(), line), nullptr);
}

// When GL gives no display list, the shape is drawn directly and no empty list is kept in its place,
// so a later draw of the unchanged shape still shows it.
TEST_F(GLRendererDrawing, ListsThatCannotBeMadeAreNotKept)
{
    PolylineT<float> segments = Polyline({{0, 20}, {40, 20}});
    Pass(
        [&]
        {
            glBegin(GL_POINTS); // GL refuses to make lists inside glBegin/glEnd
            mRenderer->DrawLineSegments(segments, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, true);
            glEnd();
            while (glGetError() != GL_NO_ERROR)
            {
            }
        });
    EXPECT_EQ(CachedList(mRenderer->GetLineSegmentLists(), segments), nullptr);
    EXPECT_FALSE(segments.IsChanged());
    Pass([&] { mRenderer->DrawLineSegments(segments, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, true); });
    LGLDisplayList* list = CachedList(mRenderer->GetLineSegmentLists(), segments);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Pixel(20, 20), kRed);
}

TEST_F(GLRendererDrawing, TextDrawsInkAndLeavesTheOriginAlone)
{
    if (mRenderer->GetFontRenderer() == nullptr)
        GTEST_SKIP();
    ScopedMeasurementSource measurer{RCPtr<LMeasurementRenderer>(mRenderer)};
    RCPtr<LFont> font = LFont::Get(WString(u"Liberation Sans"), 14, 0);
    const int32_t ascent = font->GetAscent();
    ASSERT_LT(ascent, 0);
    EXPECT_EQ(mRenderer->MeasureText(WString(u""), *font), RectT<float>());
    const RectT<float> box = mRenderer->MeasureText(WString(u"Hi"), *font);
    EXPECT_GT(box.width, 8.0f);
    Pass(
        [&]
        {
            mRenderer->DrawText(WString(u""), *font, PointT<int32_t>(5, 5), RGBAColor::FromARGB(kRed));
            mRenderer->DrawText(WString(u"Hi"), *font, PointT<int32_t>(10, 10), RGBAColor::FromARGB(kRed));
            EXPECT_EQ(mRenderer->GetTopContext()->GetState().GetOrigin(), PointT<double>(0, 0));
        });
    // "H" stands on the baseline: its stem starts at the top of the layout box plus the cap gap and
    // ends at the baseline (10 - ascent).
    int inkTop = kHeight, inkBottom = -1, inkLeft = kWidth, inkRight = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((Pixel(x, y) >> 24) > 0x80)
            {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    EXPECT_GE(inkLeft, 10);
    EXPECT_LE(inkLeft, 13);
    EXPECT_GE(inkTop, 10);
    EXPECT_EQ(inkBottom, 10 - ascent - 1);
    EXPECT_LE(inkRight, 10 + int(box.width));
    EXPECT_EQ(Pixel(inkLeft, inkBottom) & 0x00FFFFFFu, 0x00FF0000u);
}

// A GL renderer made without a font renderer has no text: nothing drawn, nothing measured, no metrics.
TEST_F(GLRendererDrawing, NoFontRendererNoText)
{
    RCPtr<LGLRenderer> bare(new LGLRenderer(nullptr, nullptr));
    RCPtr<LRenderContextInfo> context;
    bare->InitRenderContextInfo(RectT<int32_t>(0, 0, 16, 16), nullptr, 1, context);
    RCPtr<LFont> font = LFont::Get(WString(u"Liberation Sans"), 12, 0);
    int32_t height = 7;
    int32_t ascent = 7;
    int32_t descent = 7;
    EXPECT_LT(bare->GetFontMetrics(*font, height, ascent, descent), 0);
    EXPECT_EQ(height, 7);
    EXPECT_EQ(bare->MeasureText(WString(u"Hi"), *font), RectT<float>());
    bare->RenderStart(context);
    bare->DrawText(WString(u"Hi"), *font, PointT<int32_t>(2, 2), RGBAColor::FromARGB(kRed));
    bare->RenderFinish(context);
    for (uint32_t pixel : bare->ReadSurface(context))
        ASSERT_EQ(pixel, kClear);
}
