/*
 * Checks LGDIRenderer's drawing calls on a 40 x 40 offscreen context that the fixture starts in
 * its constructor and finishes in its destructor only if a context is still active, so a test may
 * finish it itself. The tests cover drawing without a context, DrawBitmap's resize types and their
 * errors, the byte budget and least-recently-drawn eviction of kept pictures, pictures too large
 * to keep, sub-bitmaps, unblended fills, shapes, polyline path caching, and nested clips and
 * translations. Pixels are read back through Picture(). A second fixture checks a window-sized
 * stretch against a picture made by MakeResizedBitmapPicture.
 */
#include "OrbFramework/Renderer/Gdi/Support/RasterTestKit.h"

#include "OrbFramework/Renderer/Gdi/ResizedBitmapPicture.h"

#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/objectbase/Exception.h"
#include "Platform/Graphics/Canvas.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

namespace
{

using Orb::PointT;
using Orb::RCPtr;
using Orb::RectT;
using Orb::RGBAColor;
using OrbTest::MakeBitmap;
using OrbTest::Rows;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
const std::map<uint32_t, char> kLegend{{kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}};

// A source whose every pixel tells where it came from: (x, y) -> 0xFF00xxyy.
uint32_t Coordinates(int x, int y)
{
    // x goes to bits 8..15 and y to bits 0..7, so (3, 5) gives 0xFF000305; positions stay distinct
    // only while both are below 256, and the bitmaps here are at most 40 wide.
    return 0xFF000000u | (uint32_t(x) << 8) | uint32_t(y);
}

class LGDIRendererDrawingTest : public OrbTest::RasterTest
{
protected:
    // Every test starts with mContext active, so drawing calls take effect at once.
    LGDIRendererDrawingTest() : mContext(MakeOffscreenContext(40, 40)) { mRenderer->RenderStart(mContext); }
    ~LGDIRendererDrawingTest() override
    {
        // A test that already called RenderFinish leaves no active context, and the second finish
        // is skipped.
        if (mRenderer->GetActiveContext() != nullptr)
            mRenderer->RenderFinish(mContext);
    }
    const Platform::ImageSurface& Picture() const { return PictureOf(mContext); }

    RCPtr<Orb::LRenderContextInfo> mContext;
};

TEST_F(LGDIRendererDrawingTest, WithoutAContextDrawingDoesNothingAndABitmapThrows)
{
    // Ends the fixture's frame so that no context is active for the calls below.
    mRenderer->RenderFinish(mContext);
    Orb::PolylineT<float> line;
    line.AddVertex({0, 0});
    line.AddVertex({5, 5});
    Orb::ColorRectListT<float> list;
    list.Add({0, 0, 5, 5}, kRed);
    mRenderer->FillRect({0, 0, 5, 5}, RGBAColor::FromARGB(kRed), true);
    mRenderer->FillRect({0, 0, 5, 5}, RGBAColor::FromARGB(kRed), false);
    mRenderer->StrokeRect({0, 0, 5, 5}, RGBAColor::FromARGB(kRed), 1);
    mRenderer->DrawLine({0, 0}, {5, 5}, RGBAColor::FromARGB(kRed), 1);
    mRenderer->DrawPolyline(line, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, true);
    mRenderer->DrawColorRectList(list, {0, 0}, false);
    mRenderer->DrawText(u"x", *Orb::LFont::Get(u"Arial", 9, 0), {0, 0}, RGBAColor::FromARGB(kRed));
    // None of the seven calls above drew anything or threw: (0, 0) is still transparent.
    EXPECT_EQ(0u, Picture().GetPixel(0, 0));

    auto bitmap = MakeBitmap(2, 2, [](int, int) { return kRed; });
    try
    {
        // Without a context DrawBitmap throws instead, with a std::runtime_error whose message
        // starts with the class and method name.
        mRenderer->DrawBitmap(bitmap, {0, 0, 2, 2}, 0);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        // rfind from position 0 returns 0 only when the message starts with the prefix, so this is
        // a starts-with check.
        EXPECT_EQ(0, std::string(error.what()).rfind("Runtime Error : Orb::LGDIRenderer::DrawBitmap : ", 0))
            << error.what();
    }
}

TEST_F(LGDIRendererDrawingTest, AnUnknownResizeTypeThrowsUnlessTheSizesAgree)
{
    auto bitmap = MakeBitmap(4, 4, Coordinates);
    // Whatever the cache holds at the size: nothing, then the pictures of every valid type.
    for (int32_t cached : {-1, 0, 1, 2})
    {
        if (cached >= 0)
            mRenderer->DrawBitmap(bitmap, {0, 0, 8, 8}, cached);
        try
        {
            // Type 3 is refused with std::invalid_argument when the 8 x 8 destination differs from
            // the 4 x 4 bitmap, whatever was cached.
            mRenderer->DrawBitmap(bitmap, {0, 0, 8, 8}, 3);
            ADD_FAILURE() << "no exception with type " << cached << " cached";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_EQ(0, std::string(error.what())
                             .rfind("Invalid Argument : Invalid ResizeType passed to DrawBitmap. : "
                                    "Orb::LGDIRenderer::DrawBitmap : ",
                                    0))
                << error.what();
        }
    }
    // At the bitmap's own 4 x 4 size every type, the unknown 3 and -7 included, draws the bitmap
    // unscaled without throwing.
    for (int32_t type : {0, 1, 2, 3, -7})
    {
        Picture(); // the same picture for every type: the bitmap once, unscaled
        // An unblended fill with a default RGBAColor resets the whole surface to 0, which the
        // checks below rely on.
        mRenderer->FillRect({0, 0, 40, 40}, RGBAColor(), false);
        mRenderer->DrawBitmap(bitmap, {10, 20, 4, 4}, type);
        EXPECT_EQ(Coordinates(0, 0), Picture().GetPixel(10, 20)) << type;
        // Source (3, 3) lands at (10 + 3, 20 + 3), and the pixel past it, (14, 24), stays 0.
        EXPECT_EQ(Coordinates(3, 3), Picture().GetPixel(13, 23)) << type;
        EXPECT_EQ(0u, Picture().GetPixel(14, 24)) << type;
    }
}

TEST_F(LGDIRendererDrawingTest, TilesCopiesFromTheCornerAndCutsThemAtTheEdge)
{
    auto bitmap = MakeBitmap(10, 10, Coordinates);
    // 25 x 25 uses single copies (ratio 2.5), 30 x 30 the repeating fill (ratio 3): the same picture.
    for (int32_t size : {25, 30})
    {
        mRenderer->FillRect({0, 0, 40, 40}, RGBAColor(), false);
        // Each copy starts from the destination corner (2, 3) and repeats every 10 pixels.
        mRenderer->DrawBitmap(bitmap, {2, 3, size, size}, Orb::kResizeTile);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const bool inside = x >= 2 && y >= 3 && x < 2 + size && y < 3 + size;
                // Inside, (x, y) shows source ((x - 2) % 10, (y - 3) % 10): at (14, 5) that is
                // source (2, 2); the last copies are cut off at 2 + size and 3 + size.
                ASSERT_EQ(inside ? Coordinates((x - 2) % 10, (y - 3) % 10) : 0u, Picture().GetPixel(x, y))
                    << size << ": " << x << "," << y;
            }
    }
}

TEST_F(LGDIRendererDrawingTest, CentresTheMiddleOfALargerBitmap)
{
    auto bitmap = MakeBitmap(20, 20, Coordinates);
    // A 20 x 20 bitmap in a 10 x 10 destination is cut by (20 - 10) / 2 = 5 on each side, so (0,
    // 0) shows source (5, 5) and (9, 9) shows source (14, 14).
    mRenderer->DrawBitmap(bitmap, {0, 0, 10, 10}, Orb::kResizeCenter);
    EXPECT_EQ(Coordinates(5, 5), Picture().GetPixel(0, 0));
    EXPECT_EQ(Coordinates(14, 14), Picture().GetPixel(9, 9));
    EXPECT_EQ(0u, Picture().GetPixel(10, 10));

    // A smaller bitmap sits in the middle (an odd margin leaves the extra pixel right and below).
    auto small = MakeBitmap(2, 2, Coordinates);
    // The margin is 5 - 2 = 3, split as one pixel left and above and two right and below, so the
    // bitmap covers (21, 21) to (22, 22).
    mRenderer->DrawBitmap(small, {20, 20, 5, 5}, Orb::kResizeCenter);
    EXPECT_EQ(0u, Picture().GetPixel(20, 20));
    EXPECT_EQ(Coordinates(0, 0), Picture().GetPixel(21, 21));
    EXPECT_EQ(Coordinates(1, 1), Picture().GetPixel(22, 22));
    EXPECT_EQ(0u, Picture().GetPixel(23, 23));
}

// Each resize type keeps a picture of its own at a size: a bitmap drawn again at the same size with
// another type shows that type's picture, and the first type's picture is still right afterwards.
TEST_F(LGDIRendererDrawingTest, EachResizeTypeShowsItsOwnPictureAtTheSameSize)
{
    const RectT<int32_t> destination{0, 0, 8, 8};
    // What the destination shows after one draw into a cleared surface.
    auto draw = [&](const RCPtr<Orb::LBitmap>& bitmap, int32_t type)
    {
        mRenderer->FillRect({0, 0, 40, 40}, RGBAColor(), false);
        mRenderer->DrawBitmap(bitmap, destination, type);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < destination.height; ++y)
            for (int x = 0; x < destination.width; ++x)
                pixels.push_back(Picture().GetPixel(x, y));
        return pixels;
    };
    const int32_t types[] = {Orb::kResizeStretch, Orb::kResizeTile, Orb::kResizeCenter};
    // Each type's picture as a bitmap's first draw at the size makes it (nothing cached for it yet).
    std::map<int32_t, std::vector<uint32_t>> expected;
    // A new bitmap for each type, so nothing is cached for it when its reference pixels are taken.
    for (int32_t type : types)
        expected[type] = draw(MakeBitmap(4, 4, Coordinates), type);
    // The three pictures must differ, or showing one type's picture for another would pass
    // unnoticed.
    ASSERT_NE(expected[Orb::kResizeStretch], expected[Orb::kResizeTile]);
    ASSERT_NE(expected[Orb::kResizeStretch], expected[Orb::kResizeCenter]);
    ASSERT_NE(expected[Orb::kResizeTile], expected[Orb::kResizeCenter]);

    for (int32_t first : types)
        for (int32_t second : types)
        {
            if (first == second)
                continue;
            // A new bitmap for each pair, so only first's picture is cached when second is drawn;
            // the third draw shows that first's kept picture is still right after second's was
            // made.
            auto bitmap = MakeBitmap(4, 4, Coordinates);
            EXPECT_EQ(expected[first], draw(bitmap, first)) << first << " then " << second;
            EXPECT_EQ(expected[second], draw(bitmap, second)) << first << " then " << second;
            EXPECT_EQ(expected[first], draw(bitmap, first)) << first << " again after " << second;
        }
}

TEST_F(LGDIRendererDrawingTest, ATintedSheetIsResizedAgain)
{
    auto bitmap = MakeBitmap(2, 2, [](int, int) { return kRed; });
    mRenderer->DrawBitmap(bitmap, {0, 0, 4, 4}, Orb::kResizeStretch);
    // After the pixel change, MarkChanged must make the next draw resize the bitmap again instead
    // of reusing the picture kept at 4 x 4; doubling 2 x 2 to 4 x 4 puts source (0, 0) at
    // destination (0, 0).
    bitmap->GetPixelImage()->SetPixel(0, 0, kBlue);
    bitmap->GetPixelImage()->MarkChanged();
    mRenderer->DrawBitmap(bitmap, {0, 0, 4, 4}, Orb::kResizeStretch);
    EXPECT_EQ(kBlue, Picture().GetPixel(0, 0));
}

TEST_F(LGDIRendererDrawingTest, DestinationsNoSurfaceCanHaveDrawNothing)
{
    auto bitmap = MakeBitmap(4, 4, Coordinates);
    // Sizes of 32768 or more on an axis up to the largest int32_t, and zero or negative sizes.
    const RectT<int32_t> destinations[] = {{0, 0, 32768, 10},
                                           {0, 0, 10, 40000},
                                           {-5, -5, 2147483647, 2147483647},
                                           {0, 0, 0, 10},
                                           {0, 0, 10, -3}};
    for (const RectT<int32_t>& destination : destinations)
        for (int32_t type : {Orb::kResizeStretch, Orb::kResizeTile, Orb::kResizeCenter})
        {
            mRenderer->DrawBitmap(bitmap, destination, type);
            EXPECT_EQ(0u, Picture().GetPixel(0, 0)) << destination.width << "x" << destination.height;
            // No picture is made or kept for any of them, so the cache stays at 0 bytes.
            EXPECT_EQ(0, mRenderer->GetBitmapCacheBytes()) << destination.width << "x" << destination.height;
        }
}

// Which of the bitmaps have a kept picture.
std::vector<bool> KeptPictures(Orb::LGDIRenderer& renderer, const std::vector<RCPtr<Orb::LBitmap>>& bitmaps)
{
    // Scans every cache slot; bitmap k counts as kept when any slot with a non-null picture object
    // names it.
    std::vector<bool> kept(bitmaps.size(), false);
    for (int32_t i = 0; i < renderer.GetBitmapCache().GetCapacity(); ++i)
    {
        const auto& entry = renderer.GetBitmapCache().GetEntry(i);
        for (size_t k = 0; k < bitmaps.size(); ++k)
            kept[k] = kept[k] || (entry.object && entry.id.bitmap.Get() == bitmaps[k].Get());
    }
    return kept;
}

TEST_F(LGDIRendererDrawingTest, KeptPicturesStayWithinTheBudgetTheLeastRecentlyDrawnGoingFirst)
{
    // A 10 x 10 picture at 4 bytes a pixel is 400 bytes, so the 1600-byte budget holds four.
    constexpr int64_t kPicture = 10 * 10 * 4;
    mRenderer->SetBitmapCacheBudget(4 * kPicture);
    std::vector<RCPtr<Orb::LBitmap>> bitmaps;
    for (uint32_t k = 0; k < 6; ++k)
        bitmaps.push_back(MakeBitmap(5, 5, [k](int, int) { return 0xFF000000u | k; }));
    for (size_t k = 0; k < bitmaps.size(); ++k)
    {
        mRenderer->DrawBitmap(bitmaps[k], {0, 0, 10, 10}, Orb::kResizeStretch);
        EXPECT_EQ(0xFF000000u | k, Picture().GetPixel(9, 9));
        // Bytes grow by 400 per draw until four pictures are kept, then stay at 1600 as each new
        // picture evicts the least recently drawn.
        EXPECT_EQ(std::min<int64_t>(k + 1, 4) * kPicture, mRenderer->GetBitmapCacheBytes());
    }
    // Bitmaps 0 and 1, drawn first, were evicted.
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true, true}), KeptPictures(*mRenderer, bitmaps));
    // Drawing 2 again makes it the most recent; drawing 0 then makes a new picture, and the least
    // recently drawn is now 3, which goes.
    mRenderer->DrawBitmap(bitmaps[2], {0, 0, 10, 10}, Orb::kResizeStretch);
    mRenderer->DrawBitmap(bitmaps[0], {0, 0, 10, 10}, Orb::kResizeStretch);
    EXPECT_EQ((std::vector<bool>{true, false, true, false, true, true}), KeptPictures(*mRenderer, bitmaps));
    EXPECT_EQ(4 * kPicture, mRenderer->GetBitmapCacheBytes());
}

// Every channel within 1: the 2D library's bilinear filter steps in fixed point from the picture's own
// corner, so a stretched part may round a channel the other way.
bool WithinOne(uint32_t a, uint32_t b)
{
    // Compares the four 8-bit channels in turn; one channel off by 2 or more fails, for example
    // 0xFF000010 against 0xFF000012.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
            return false;
    return true;
}

// A picture too large to keep is made for the part the surface shows: the same pixels, nothing kept.
TEST_F(LGDIRendererDrawingTest, APictureTooLargeToKeepShowsTheSamePixels)
{
    const struct
    {
        RectT<int32_t> destination;
        PointT<double> translation;
    } placements[] = {
        {{-30, -20, 100, 90}, {0, 0}}, {{0, 0, 100, 90}, {-30, -20}}, {{15, 25, 90, 60}, {3, 2}}};
    const RCPtr<Orb::LBitmap> bitmaps[] = {MakeBitmap(12, 12, Coordinates), MakeBitmap(40, 36, Coordinates)};
    auto draw = [&](const RCPtr<Orb::LBitmap>& bitmap, const RectT<int32_t>& destination,
                    PointT<double> translation, int32_t type)
    {
        mRenderer->FillRect({0, 0, 40, 40}, RGBAColor(), false);
        mRenderer->PushStateTranslate(translation);
        mRenderer->DrawBitmap(bitmap, destination, type);
        mRenderer->PopState();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                pixels.push_back(Picture().GetPixel(x, y));
        return pixels;
    };
    for (const auto& bitmap : bitmaps)
        for (const auto& [destination, translation] : placements)
            for (int32_t type : {Orb::kResizeStretch, Orb::kResizeTile, Orb::kResizeCenter})
            {
                // With the default budget the whole picture is made and kept, which gives the
                // reference pixels.
                mRenderer->SetBitmapCacheBudget(Orb::LGDIRenderer::kBitmapCacheBudgetBytes);
                const std::vector<uint32_t> whole = draw(bitmap, destination, translation, type);
                // Removes that picture by its key (bitmap, width, height, type) so the next draw
                // cannot reuse it.
                mRenderer->GetBitmapCache().Remove({bitmap, destination.width, destination.height, type});
                // 4096 bytes is below every picture here (the smallest, 90 x 60 x 4, is 21600
                // bytes), so the next draw takes the path for pictures too large to keep.
                mRenderer->SetBitmapCacheBudget(4 * 1024);
                const std::vector<uint32_t> cut = draw(bitmap, destination, translation, type);
                for (size_t i = 0; i < cut.size(); ++i)
                    ASSERT_TRUE(WithinOne(whole[i], cut[i]))
                        << std::hex << whole[i] << " " << cut[i] << std::dec << " at " << i % 40 << ","
                        << i / 40 << ": " << bitmap->GetArea().width << " type " << type << " at "
                        << destination.x << "," << destination.y << " moved " << translation.x;
                // That path leaves nothing in the cache.
                EXPECT_EQ(0, mRenderer->GetBitmapCacheBytes());
            }
}

TEST_F(LGDIRendererDrawingTest, StretchesSubBitmapsWithoutTheirNeighboursAgainstTheReference)
{
    // A sheet of four 4 x 4 cells; the red-blue cell is stretched, its green neighbours must not bleed in.
    auto sheet = MakeBitmap(8, 8,
                            [](int x, int y)
                            {
                                if (x >= 4 || y >= 4)
                                    return kGreen;
                                // The top-left 4 x 4 cell has red, half-transparent red, blue and
                                // white 2 x 2 quadrants; every other pixel of the sheet is green.
                                return x < 2 ? (y < 2 ? kRed : 0x80FF0000u) : (y < 2 ? kBlue : 0xFFFFFFFFu);
                            });
    auto cell = sheet->CreateSubBitmap(0, 0, 4, 4);
    mRenderer->DrawBitmap(cell, {2, 2, 36, 20}, Orb::kResizeStretch);
    mRenderer->DrawBitmap(cell, {2, 26, 12, 12}, Orb::kResizeTile);
    // The right half of the cell, x 2..3, stretched to 3 x 12: its left edge borders the cell's
    // red columns and its right edge the green cell.
    mRenderer->DrawBitmap(sheet->CreateSubBitmap(2, 0, 2, 4), {20, 26, 3, 12}, Orb::kResizeStretch);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NE(kGreen, Picture().GetPixel(x, y)) << x << "," << y;
    EXPECT_TRUE(OrbTest::MatchesReference(Picture(), "bitmaps", 2));
}

TEST_F(LGDIRendererDrawingTest, UnblendedFillsReplaceSurfacePixelsOutsideOriginAndClipButNeverPastTheSurface)
{
    mRenderer->FillRect({0, 0, 40, 40}, RGBAColor::FromARGB(kGreen), true);
    mRenderer->PushClip({10, 10, 5, 5}, {10, 10, 5, 5}, nullptr, false);
    // The clip pushed above also moves the origin to (10, 10), yet this unblended fill lands at
    // (0, 0) and (1, 0) and ignores the clip.
    mRenderer->FillRect({0, 0, 2, 1}, RGBAColor::FromARGB(0x40FF0000u), false);
    mRenderer->PopState();
    EXPECT_EQ(0x40FF0000u, Picture().GetPixel(0, 0)); // at the untranslated place, alpha included
    EXPECT_EQ(0x40FF0000u, Picture().GetPixel(1, 0));
    // The clip's own corner is untouched, so the fill did not go to the translated place.
    EXPECT_EQ(kGreen, Picture().GetPixel(10, 10));

    // Rectangles reaching past any edge write only the surface's own pixels.
    const RectT<int32_t> rects[] = {
        {-10, -10, 15, 15}, {35, 35, 100, 100}, {-5, 20, 1000, 1}, {2147483000, 0, 2000, 5}, {0, 0, -3, 40}};
    for (const RectT<int32_t>& rect : rects)
        mRenderer->FillRect(rect, RGBAColor::FromARGB(kBlue), false);
    // {-10, -10, 15, 15} is cut to x and y 0..4, so (4, 4) is blue and (5, 5) is still green.
    EXPECT_EQ(kBlue, Picture().GetPixel(4, 4));
    EXPECT_EQ(kGreen, Picture().GetPixel(5, 5));
    EXPECT_EQ(kBlue, Picture().GetPixel(39, 39));
    EXPECT_EQ(kBlue, Picture().GetPixel(0, 20));
    EXPECT_EQ(kBlue, Picture().GetPixel(39, 20));
    // No rectangle reaches (20, 21), so it keeps the green of the first fill.
    EXPECT_EQ(kGreen, Picture().GetPixel(20, 21));
}

TEST_F(LGDIRendererDrawingTest, ShapesLinesPolygonsAndColourListsAgainstTheReference)
{
    mRenderer->FillAndStrokeRect({2, 2, 10, 6}, RGBAColor::FromARGB(0xFF808080u), RGBAColor::FromARGB(kRed),
                                 1);
    mRenderer->StrokeRect({15, 2, 8, 8}, RGBAColor::FromARGB(kBlue), 2);
    mRenderer->DrawLine({25, 2}, {37, 12}, RGBAColor::FromARGB(kGreen), 1);

    Orb::PolylineT<float> triangle;
    for (PointT<float> vertex : {PointT<float>(0, 0), PointT<float>(8, 0), PointT<float>(4, 8)})
        triangle.AddVertex(vertex);
    mRenderer->FillPolygon(triangle, RGBAColor::FromARGB(kBlue), {2, 14}, {1, 1}, true);
    Orb::PolylineT<float> outline = triangle;
    mRenderer->DrawPolygon(outline, RGBAColor::FromARGB(kRed), {14, 14}, {1, 1}, true);
    Orb::PolylineT<float> open = triangle;
    mRenderer->DrawPolyline(open, RGBAColor::FromARGB(kRed), {26, 14}, {1.5f, 1}, true);

    Orb::ColorRectListT<float> list;
    list.Add({0, 0, 4, 4}, kRed); // the first is drawn last, on top
    list.Add({2, 2, 4, 4}, kBlue);
    // Scale 2 makes red cover 0..8 and blue 4..12 on each axis, placed at (2, 26).
    list.SetScale(2, 2);
    mRenderer->DrawColorRectList(list, {2, 26}, false);
    // (7, 31) is list point (5, 5), inside both rectangles, and shows red; (11, 35) is (9, 9),
    // inside blue only.
    EXPECT_EQ(kRed, Picture().GetPixel(2 + 5, 26 + 5));
    EXPECT_EQ(kBlue, Picture().GetPixel(2 + 9, 26 + 9));
    // The list's offset leaves no translation behind on the state.
    EXPECT_EQ(PointT<double>(0, 0), mContext->GetState().GetOrigin());

    EXPECT_TRUE(OrbTest::MatchesReference(Picture(), "shapes", 0));
}

TEST_F(LGDIRendererDrawingTest, LineSegmentsJoinVertexPairsAndIgnoreAnOddLastVertex)
{
    Orb::PolylineT<float> segments;
    for (PointT<float> vertex : {PointT<float>(0, 0), PointT<float>(3, 0), PointT<float>(0, 2),
                                 PointT<float>(3, 2), PointT<float>(0, 4)})
        segments.AddVertex(vertex);
    mContext->SetViewport({0, 0, 40, 40});
    // Vertices pair up as (0, 0)-(3, 0) and (0, 2)-(3, 2), offset by (1, 1); the fifth, (0, 4),
    // has no partner and draws nothing.
    mRenderer->DrawLineSegments(segments, RGBAColor::FromARGB(kRed), {1, 1}, {1, 1}, true);
    // Copies the top-left 5 x 6 pixels into a small surface so Rows compares just that corner.
    Platform::ImageSurface corner(5, 6);
    Platform::Canvas(corner).DrawImage(Picture(), {0, 0, 5, 6}, 0, 0);
    EXPECT_EQ((std::vector<std::string>{".....", ".rrr.", ".....", ".rrr.", ".....", "....."}),
              Rows(corner, kLegend));
}

TEST_F(LGDIRendererDrawingTest, APolylinesPathIsRebuiltOnlyWhenChangedOrNotCached)
{
    Orb::PolylineT<float> line;
    line.AddVertex({0, 0});
    line.AddVertex({4, 0});
    // Moving a vertex without marking the list changed: a cached path still draws the old line.
    auto drawAndMove = [&](bool cache, float y)
    {
        mRenderer->FillRect({0, 0, 40, 40}, RGBAColor(), false);
        mRenderer->DrawPolyline(line, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, cache);
        line.GetVertices().GetAt(1) = PointT<float>(4, y);
        line.GetVertices().GetAt(0) = PointT<float>(0, y);
    };
    drawAndMove(true, 5);
    EXPECT_EQ(kRed, Picture().GetPixel(2, 0));
    // The vertices are now at y 5 but not marked changed, so with caching the old path at y 0 is
    // drawn.
    drawAndMove(true, 10);
    EXPECT_EQ(kRed, Picture().GetPixel(2, 0)); // the cached path, unchanged
    line.SetChanged(true);
    drawAndMove(false, 15);
    EXPECT_EQ(kRed, Picture().GetPixel(2, 10)); // rebuilt after the change
    drawAndMove(false, 20);
    EXPECT_EQ(kRed, Picture().GetPixel(2, 15)); // not cached: rebuilt on every call
}

// The same points drawn cached by one call and then by another: the second call draws its own shape,
// exactly as it does on points never drawn before.
TEST_F(LGDIRendererDrawingTest, ACachedPathIsRebuiltForAnotherKindOfCall)
{
    using Draw = void (Orb::LRenderer::*)(Orb::PolylineT<float>&, const RGBAColor&, const PointT<float>&,
                                          const PointT<float>&, bool);
    const std::pair<const char*, Draw> calls[] = {
        {"segments", &Orb::LRenderer::DrawLineSegments},
        {"polyline", &Orb::LRenderer::DrawPolyline},
        {"polygon", &Orb::LRenderer::DrawPolygon},
        {"filled polygon", &Orb::LRenderer::FillPolygon},
    };
    Orb::PolylineT<float> square;
    for (PointT<float> vertex :
         {PointT<float>(2, 2), PointT<float>(12, 2), PointT<float>(12, 12), PointT<float>(2, 12)})
        square.AddVertex(vertex);
    // Clears the surface, draws the points with one call with caching on, and returns the rows.
    auto drawn = [&](Orb::PolylineT<float>& points, Draw call)
    {
        mRenderer->FillRect({0, 0, 40, 40}, RGBAColor(), false);
        ((*mRenderer).*call)(points, RGBAColor::FromARGB(kRed), {0, 0}, {1, 1}, true);
        return Rows(Picture(), kLegend);
    };
    for (const auto& [firstName, first] : calls)
        for (const auto& [secondName, second] : calls)
        {
            // expected comes from a copy never drawn before; reused is drawn by first and then by
            // second, and the pairs include the same call twice.
            Orb::PolylineT<float> fresh = square;
            const std::vector<std::string> expected = drawn(fresh, second);
            Orb::PolylineT<float> reused = square;
            drawn(reused, first);
            EXPECT_EQ(expected, drawn(reused, second)) << firstName << ", then " << secondName;
        }
}

TEST_F(LGDIRendererDrawingTest, DrawingFollowsNestedClipsAndTranslations)
{
    // Each PushClip here also moves the origin to its clip's corner, so the inner clip {5, 5, 5,
    // 5} lies at 15..19 on the surface.
    mRenderer->PushClip({10, 10, 20, 20}, {0, 0, 40, 40}, nullptr, true);
    mRenderer->PushClip({5, 5, 5, 5}, {0, 0, 40, 40}, nullptr, true);
    // The huge fill is cut by both clips down to the 5 x 5 inner area.
    mRenderer->FillRect({-100, -100, 300, 300}, RGBAColor::FromARGB(kRed), true);
    mRenderer->PopState();
    // Back inside the outer clip with origin (10, 10), then moved by (2.5, -2.5).
    mRenderer->PushStateTranslate({2.5, -2.5});
    mRenderer->FillRect({0, 3, 1, 1}, RGBAColor::FromARGB(kBlue), true);
    mRenderer->PopState();
    mRenderer->PopState();
    mRenderer->FillRect({0, 0, 1, 1}, RGBAColor::FromARGB(kBlue), true);
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            red += Picture().GetPixel(x, y) == kRed;
    // 25 = 5 x 5: every red pixel lies in the inner clip.
    EXPECT_EQ(25, red);
    EXPECT_EQ(kRed, Picture().GetPixel(15, 15));
    EXPECT_EQ(kRed, Picture().GetPixel(19, 19));
    EXPECT_EQ(kBlue, Picture().GetPixel(13, 10)); // (10, 10) + (3, -3) + (0, 3)
    // After both pops the origin is back at (0, 0) and nothing clips.
    EXPECT_EQ(kBlue, Picture().GetPixel(0, 0));
}

} // namespace

namespace
{

// No context of its own: the test makes a 700 x 420 one and runs each frame itself.
class LGDIRendererLargeStretchTest : public OrbTest::RasterTest
{
};

// A small area stretched over most of a window (a background) is stretched as it is drawn instead of
// being kept at the window's size: the pixels are those of the kept picture, also where only a part
// is drawn again (within one step), and nothing of the sheet's neighbouring cells comes in.
TEST_F(LGDIRendererLargeStretchTest, AWindowSizedStretchShowsThePixelsOfTheKeptPicture)
{
    auto sheet = MakeBitmap(16, 60,
                            [](int x, int y)
                            {
                                // The left 8 columns are green; the right 8 form a gradient by x
                                // and y, so each stretched pixel shows where it was sampled.
                                return x < 8 ? kGreen
                                             : 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 4) << 8 |
                                                   uint32_t(255 - y * 4);
                            });
    // The 8 x 60 background is the right half; its green neighbour must never be sampled.
    auto background = sheet->CreateSubBitmap(8, 0, 8, 60);
    // Kept at this size, the picture would take 690 x 410 x 4 = 1131600 bytes.
    const Platform::PixelRect destination{5, 5, 690, 410}; // more pixels than any kept stretch
    const Platform::ArgbImage* pixels = sheet->GetPixelImage();
    // Wraps the sheet's own pixels from column 8 as an 8 x 60 surface, passing the sheet's width
    // so rows step over the whole sheet; the reference thus sees only the background area.
    const auto area =
        Platform::ImageSurface::FromStraightPixels(pixels->GetRow(0) + 8, 8, 60, pixels->GetWidth());
    // The reference: the picture that a kept stretch to the full destination size would hold.
    const auto kept = Orb::MakeResizedBitmapPicture(*area, {0, 0, 8, 60}, destination.width,
                                                    destination.height, Orb::kResizeStretch);
    auto context = MakeOffscreenContext(700, 420);
    const struct
    {
        const char* what;
        RectT<double> clip;
    } cases[] = {
        {"whole", {0, 0, 700, 420}}, {"a part", {100, 90, 50, 40}}, {"over an edge", {0, 400, 30, 20}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mRenderer->RenderStart(context);
        mRenderer->FillRect({0, 0, 700, 420}, RGBAColor(), false);
        // Drawing is limited to c.clip, as the expected pixels below assume: the whole surface, a
        // part inside it, and a part against the bottom edge.
        mRenderer->PushClip(RectT<double>(0, 0, 700, 420), c.clip, nullptr, false);
        mRenderer->DrawBitmap(background,
                              {destination.x, destination.y, destination.width, destination.height},
                              Orb::kResizeStretch);
        mRenderer->PopState();
        mRenderer->RenderFinish(context);
        const Platform::ImageSurface& picture = PictureOf(context);
        int mismatches = 0;
        for (int32_t y = 0; y < 420; ++y)
            for (int32_t x = 0; x < 700; ++x)
            {
                const bool inside = x >= c.clip.x && x < c.clip.x + c.clip.width && y >= c.clip.y &&
                                    y < c.clip.y + c.clip.height;
                // Inside the clip the surface must show the reference at the same offset from the
                // destination corner (5, 5); outside, nothing.
                const uint32_t expected = inside ? kept->GetPixel(x - destination.x, y - destination.y) : 0u;
                // Only the first three mismatches are reported, but all are counted.
                if (!WithinOne(picture.GetPixel(x, y), expected) && ++mismatches <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << picture.GetPixel(x, y)
                                  << " instead of " << expected;
            }
        EXPECT_EQ(mismatches, 0);
    }
    // What is kept is the small area, not a picture of the destination, and it counts in the budget.
    EXPECT_EQ(mRenderer->GetBitmapCacheBytes(), 8 * 60 * 4);
}

} // namespace
