/*
 * Tests the Canvas drawing layer on ImageSurface targets: which pixels aliased fills, outlines and
 * lines cover, even-odd path fills, source-over blending, and image blits unscaled, stretched and
 * tiled. Most checks render into a tiny image and compare it row by row as text built by Picture.
 * Clipping is tested hard. The canvas cuts some drawing to the clip itself and leaves the rest to
 * cairo, so cases mix draw kinds and change translations between setting a clip and drawing. One
 * test also compares fills and blits pixel for pixel with the same drawing done directly through
 * cairo (DrawThroughCairo), over a grid of translations, clips and rectangles.
 */
#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/TextFont.h"
#include "Platform/Graphics/VectorPath.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Platform::Canvas;
using Platform::DrawRect;
using Platform::ImageFilter;
using Platform::ImageSurface;
using Platform::PixelRect;
using Platform::VectorPath;

// Colours are 32-bit words with alpha in the top byte, then red, green and blue; this one is
// opaque red.
constexpr uint32_t kRed = 0xFFFF0000u;

// The picture as rows of '#' (the colour), '.' (transparent) and '?' (anything else).
std::vector<std::string> Picture(const ImageSurface& image, uint32_t colour = kRed)
{
    // Comparison is exact, so any blended or antialiased pixel shows up as '?'.
    std::vector<std::string> rows;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const uint32_t pixel = image.GetPixel(x, y);
            row += pixel == colour ? '#' : pixel == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Canvas, AliasedShapesCoverThePixelsOfThePixelCentreConvention)
{
    struct Case
    {
        const char* name;
        void (*draw)(Canvas&);
        std::vector<std::string> expected;
    };
    // Fill {1,1,3,2} covers columns 1..3 and rows 1..2, while the outline of {1,1,3,3} reaches
    // column and row 4. A line from x 1 to 4 covers x 1..3 only, so the end point is left out; the
    // vertical line likewise stops at row 2.
    const Case cases[] = {
        {"fill covers x..x+w-1",
         [](Canvas& c) {
             c.FillRect({1, 1, 3, 2}, kRed);
         },
         {"......", ".###..", ".###..", "......", "......", "......"}},
        {"outline covers x..x+w",
         [](Canvas& c) {
             c.StrokeRect({1, 1, 3, 3}, kRed, 1);
         },
         {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}},
        {"horizontal line",
         [](Canvas& c) { c.DrawLine(1, 2, 4, 2, kRed, 1); },
         {"......", "......", ".###..", "......", "......", "......"}},
        {"vertical line",
         [](Canvas& c) { c.DrawLine(3, 0, 3, 3, kRed, 1); },
         {"...#..", "...#..", "...#..", "......", "......", "......"}},
        {"translation moves everything",
         [](Canvas& c)
         {
             // The fill at {0,0,2,2} lands at columns 2..3 and rows 3..4.
             c.SetTranslation(2, 3);
             c.FillRect({0, 0, 2, 2}, kRed);
         },
         {"......", "......", "......", "..##..", "..##..", "......"}},
        {"clip in translated coordinates",
         [](Canvas& c)
         {
             c.SetTranslation(1, 1);
             // The clip is given in translated coordinates, so it lands at device pixels 2..3 on
             // both axes. The oversized fill is cut to it.
             c.SetClip({1, 1, 2, 2});
             c.FillRect({-1, -1, 10, 10}, kRed);
         },
         {"......", "......", "..##..", "..##..", "......", "......"}},
        {"a new clip replaces the old one",
         [](Canvas& c)
         {
             c.SetClip({0, 0, 1, 1});
             // The two clips do not overlap, so anything drawn in the lower corner proves the
             // first clip was dropped rather than intersected.
             c.SetClip({4, 4, 2, 2});
             c.FillRect({0, 0, 6, 6}, kRed);
         },
         {"......", "......", "......", "......", "....##", "....##"}},
        {"a clip far beyond any image leaves everything drawable",
         [](Canvas& c)
         {
             // Clip and fill use values far beyond the 6 x 6 image and beyond 32-bit integer
             // range. The fill must still cover the full width of rows 4..5, and nothing must
             // overflow into an empty or shifted area.
             c.SetClip({-5000000136282112.0, -5000000136282112.0, 10000000272564224.0, 10000000272564224.0});
             c.FillRect({-2147483648.0, 4, 4294967295.0, 2147483647.0}, kRed);
         },
         {"......", "......", "......", "......", "######", "######"}},
        {"clear follows the clip",
         [](Canvas& c)
         {
             c.FillRect({0, 0, 6, 6}, kRed);
             c.SetClip({0, 0, 6, 5});
             // Clear is cut to the clip: rows 0..4 are wiped, and row 5 keeps the earlier fill.
             c.Clear(0);
         },
         {"......", "......", "......", "......", "......", "######"}},
    };
    // Each case gets a fresh 6 x 6 image and canvas, so no clip or translation carries over
    // between cases.
    for (const Case& c : cases)
    {
        ImageSurface image(6, 6);
        Canvas canvas(image);
        c.draw(canvas);
        EXPECT_EQ(c.expected, Picture(image)) << c.name;
    }
}

TEST(Canvas, PathsFillEvenOddAndScaleTheirPointsButNotThePen)
{
    ImageSurface image(8, 8);
    Canvas canvas(image);
    VectorPath ring;
    const Platform::PathPoint outer[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
    const Platform::PathPoint inner[] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    ring.AddClosedFigure(outer, 4);
    ring.AddClosedFigure(inner, 4); // same winding: only the even-odd rule leaves the hole
    canvas.FillPath(ring, kRed);
    EXPECT_EQ((std::vector<std::string>{"######..", "######..", "##..##..", "##..##..", "######..",
                                        "######..", "........", "........"}),
              Picture(image));

    // The same canvas is reused after the image is wiped. No translation or clip was set, so the
    // stroke lands in plain coordinates.
    image.Clear();
    VectorPath line;
    line.AddLine({1, 1}, {3, 1});
    canvas.StrokePath(line, kRed, 1, 2, 3); // to (2, 3)..(6, 3), one pixel thick
    // The scaled line covers columns 2..5, leaving out its end point 6, as DrawLine does.
    EXPECT_EQ((std::vector<std::string>{"........", "........", "........", "..####..", "........",
                                        "........", "........", "........"}),
              Picture(image));
}

// Red at alpha 0x80 over opaque blue: red comes to about 0x80 and blue to about 0xFF minus 0x80,
// i.e. 0x7F. Alpha stays 0xFF, and the tolerance of 1 allows for rounding.
TEST(Canvas, TranslucentColoursBlendSourceOver)
{
    ImageSurface image(2, 1);
    Canvas canvas(image);
    canvas.FillRect({0, 0, 2, 1}, 0xFF0000FFu);
    canvas.FillRect({0, 0, 1, 1}, 0x80FF0000u);
    const uint32_t blended = image.GetPixel(0, 0);
    EXPECT_EQ(0xFFu, blended >> 24);
    EXPECT_NEAR(0x80, int((blended >> 16) & 0xFF), 1);
    EXPECT_NEAR(0x7F, int(blended & 0xFF), 1);
    EXPECT_EQ(0xFF0000FFu, image.GetPixel(1, 0));
}

// A 4 x 2 sheet: the left 2 x 2 cell is red over blue columns, the right cell green (a neighbour that
// must not bleed into the left cell's scaled copies).
std::shared_ptr<ImageSurface> MakeSheet()
{
    const uint32_t pixels[] = {kRed, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u,
                               kRed, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u};
    return ImageSurface::FromStraightPixels(pixels, 4, 2, 4);
}

TEST(Canvas, ImagesAreBlittedUnscaledStretchedAndTiled)
{
    auto sheet = MakeSheet();
    {
        ImageSurface image(4, 2);
        Canvas canvas(image);
        // Copies the source row {1,0,2,1}, blue then green, to (1,1)..(2,1). Every other pixel
        // stays transparent.
        canvas.DrawImage(*sheet, {1, 0, 2, 1}, 1, 1);
        EXPECT_EQ(0u, image.GetPixel(0, 1));
        EXPECT_EQ(0xFF0000FFu, image.GetPixel(1, 1));
        EXPECT_EQ(0xFF00FF00u, image.GetPixel(2, 1));
        EXPECT_EQ(0u, image.GetPixel(1, 0));
    }
    {
        ImageSurface image(8, 2);
        Canvas canvas(image);
        // Each of the cell's two columns is stretched to four, so columns 0..3 are red and columns
        // 4..7 are blue.
        canvas.DrawImageScaled(*sheet, {0, 0, 2, 2}, {0, 0, 8, 2}, ImageFilter::Nearest);
        EXPECT_EQ((std::vector<std::string>{"####????", "####????"}), Picture(image));
        EXPECT_EQ(0xFF0000FFu, image.GetPixel(7, 0));
    }
    {
        // Bilinear: the ends keep the edge colours (no fading, no green from the neighbour cell), the
        // middle mixes red and blue.
        ImageSurface image(8, 2);
        Canvas canvas(image);
        canvas.DrawImageScaled(*sheet, {0, 0, 2, 2}, {0, 0, 8, 2}, ImageFilter::Bilinear);
        for (int y = 0; y < 2; ++y)
        {
            EXPECT_EQ(kRed, image.GetPixel(0, y));
            EXPECT_EQ(0xFF0000FFu, image.GetPixel(7, y));
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(0u, image.GetPixel(x, y) & 0x0000FF00u) << x;
        }
        const uint32_t middle = image.GetPixel(4, 0);
        EXPECT_GT((middle >> 16) & 0xFF, 0u);
        EXPECT_GT(middle & 0xFF, 0u);
    }
    {
        ImageSurface image(7, 3);
        Canvas canvas(image);
        // The 2-wide cell repeats across columns 1..5, giving red, blue, red, blue, then a last
        // tile cut to its red column. Columns 0 and 6 stay empty. The 3-row target repeats the
        // cell's first row in row 2.
        canvas.DrawImageTiled(*sheet, {0, 0, 2, 2}, {1, 0, 5, 3});
        EXPECT_EQ((std::vector<std::string>{".#?#?#.", ".#?#?#.", ".#?#?#."}), Picture(image));
        EXPECT_EQ(0xFF0000FFu, image.GetPixel(2, 2));
    }
}

TEST(Canvas, AClipCutsWhereItWasSetWhateverWasDrawnBeforeIt)
{
    // Fills and blits of whole pixels are cut to the clip by the canvas, the rest by cairo's clip: the
    // cases mix them, so that each meets a clip the other kind left behind (or never handed on).
    const auto sheet = MakeSheet();
    struct Case
    {
        const char* name;
        void (*draw)(Canvas&, const ImageSurface&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a clip stays where it was set when the translation changes (fill)",
         [](Canvas& c, const ImageSurface&)
         {
             // The clip covers device pixels 0..2. The later translation moves the fill but not
             // the clip.
             c.SetClip({0, 0, 3, 3});
             c.SetTranslation(2, 2);
             c.FillRect({-2, -2, 6, 6}, kRed);
         },
         {"###...", "###...", "###...", "......", "......", "......"}},
        {"a clip stays where it was set when the translation changes (path)",
         [](Canvas& c, const ImageSurface&)
         {
             // The clip is set under (1,1), so it covers device pixels 1..3. Translating to (-1,0)
             // afterwards must not move it.
             c.SetTranslation(1, 1);
             c.SetClip({0, 0, 3, 3});
             c.SetTranslation(-1, 0);
             VectorPath all;
             const Platform::PathPoint corners[] = {{0, 0}, {7, 0}, {7, 6}, {0, 6}};
             all.AddClosedFigure(corners, 4);
             c.FillPath(all, kRed);
         },
         {"......", ".###..", ".###..", ".###..", "......", "......"}},
        {"a clip replaced by a larger one from the same corner",
         [](Canvas& c, const ImageSurface&)
         {
             c.SetClip({0, 0, 2, 2});
             c.DrawLine(0, 0, 6, 0, kRed, 1);
             c.SetClip({0, 0, 4, 4});
             // The second line reaches x 3, which proves the smaller first clip no longer limits
             // drawing.
             c.DrawLine(0, 3, 6, 3, kRed, 1);
         },
         {"##....", "......", "......", "####..", "......", "......"}},
        {"a clip never drawn under, then reset",
         [](Canvas& c, const ImageSurface&)
         {
             // Setting and resetting a clip without drawing under it must leave nothing behind for
             // either a line or a fill.
             c.SetClip({0, 0, 1, 1});
             c.ResetClip();
             c.DrawLine(0, 5, 6, 5, kRed, 1);
             c.SetClip({0, 0, 1, 1});
             c.ResetClip();
             c.FillRect({4, 0, 2, 5}, kRed);
         },
         {"....##", "....##", "....##", "....##", "....##", "######"}},
        {"a clip drawn under, then reset",
         [](Canvas& c, const ImageSurface&)
         {
             c.SetClip({0, 0, 1, 1});
             // Drawing under the clip hands it to cairo, so the reset has to remove it from cairo
             // as well.
             c.StrokeRect({0, 0, 1, 1}, kRed, 1);
             c.ResetClip();
             c.DrawLine(0, 5, 6, 5, kRed, 1);
         },
         {"#.....", "......", "......", "......", "......", "######"}},
        {"a fill outside the clip drawn under before, inside the new one",
         [](Canvas& c, const ImageSurface&)
         {
             c.SetClip({0, 0, 2, 2});
             // Only the part of the outline inside the first clip shows. The fill outside that old
             // clip must then appear under the new whole-image clip.
             c.StrokeRect({0, 0, 3, 3}, kRed, 1);
             c.SetClip({0, 0, 6, 6});
             c.FillRect({3, 3, 3, 3}, kRed);
         },
         {"##....", "#.....", "......", "...###", "...###", "...###"}},
        {"a clip cut by hand, then a line drawn: still clipped",
         [](Canvas& c, const ImageSurface&)
         {
             c.SetClip({1, 1, 2, 2});
             // This fill lies wholly outside the clip and draws nothing. The line after it must
             // still be clipped to columns 1..2.
             c.FillRect({0, 0, 1, 1}, kRed);
             c.DrawLine(0, 2, 6, 2, kRed, 1);
         },
         {"......", "......", ".##...", "......", "......", "......"}},
        {"blits cut to a clip set under another translation",
         [](Canvas& c, const ImageSurface& sheet)
         {
             // The clip lands at device pixels 1..2 on both axes. Each blit copies one red column
             // two pixels high, and only its parts inside the clip show.
             c.SetTranslation(1, 1);
             c.SetClip({0, 0, 2, 2});
             c.SetTranslation(0, 0);
             c.DrawImage(sheet, {0, 0, 1, 2}, 1, 0);
             c.DrawImage(sheet, {0, 0, 1, 2}, 2, 1);
             c.DrawImage(sheet, {0, 0, 1, 2}, 4, 0);
         },
         {"......", ".##...", "..#...", "......", "......", "......"}},
    };
    for (const Case& c : cases)
    {
        ImageSurface image(6, 6);
        Canvas canvas(image);
        c.draw(canvas, *sheet);
        EXPECT_EQ(c.expected, Picture(image)) << c.name;
        // The canvas must stay usable after every mix of clips and draws.
        EXPECT_TRUE(canvas.IsValid()) << c.name;
    }
}

// Where a case sets its clip and what it draws under it.
struct ClipCase
{
    double clipTranslationX, clipTranslationY; // in force when the clip is set
    // When false, no clip is set and clip is ignored.
    bool clipped;
    DrawRect clip;
    double translationX, translationY; // in force when drawing
};

// The straightforward way: the clip handed to cairo as it is set, then a rectangle filled or the
// picture blitted at (x, y) (unscaled, nearest pixels).
void DrawThroughCairo(ImageSurface& target, const ClipCase& c, const ImageSurface* picture,
                      const DrawRect& rect)
{
    // Builds the expected picture straight through cairo, with antialiasing off to match the
    // canvas's aliased drawing.
    cairo_t* cairo = cairo_create(target.GetNative());
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    if (c.clipped)
    {
        cairo_translate(cairo, c.clipTranslationX, c.clipTranslationY);
        cairo_rectangle(cairo, c.clip.x, c.clip.y, c.clip.width, c.clip.height);
        cairo_clip(cairo);
        // The clip stays where cairo put it in device space. Resetting the matrix lets the drawing
        // translation start from the identity, which mirrors the canvas setting a new translation
        // rather than adding to the old one.
        cairo_identity_matrix(cairo);
    }
    cairo_translate(cairo, c.translationX, c.translationY);
    if (picture != nullptr)
    {
        // The picture's top-left is placed at (rect.x, rect.y) and filled over its full size, so
        // the rectangle's own size plays no part in a blit.
        cairo_set_source_surface(cairo, picture->GetNative(), rect.x, rect.y);
        cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cairo, rect.x, rect.y, picture->GetWidth(), picture->GetHeight());
    }
    else
    {
        cairo_set_source_rgba(cairo, 1, 0, 0, 1);
        cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
    }
    cairo_fill(cairo);
    cairo_destroy(cairo);
    target.BeginDirectAccess();
    target.EndDirectAccess();
}

TEST(Canvas, FillsAndBlitsMatchTheSameDrawnThroughCairosClip)
{
    // Over translations and clips of whole and part pixels, each clip set under one translation and
    // drawn under another, after cairo was left holding a clip of an earlier drawing.
    const uint32_t pixels[] = {kRed, 0xFF0000FFu, 0x8000FF00u, 0xFF00FF00u,
                               kRed, 0x80FF00FFu, 0xFF00FF00u, 0xFF0000FFu};
    const auto picture = ImageSurface::FromStraightPixels(pixels, 4, 2, 4);
    // Translations include whole and fractional offsets.
    const double translations[][2] = {{0, 0}, {1, 2}, {-3, 1}, {0.5, 0.25}, {2.25, -0.5}};
    // Clips include part pixels, an area larger than the image, and one of zero width.
    const DrawRect clips[] = {{1, 1, 5, 4}, {0.5, 1.25, 4.5, 3.5}, {-2, -2, 30, 30}, {3, 3, 0, 2}};
    // Rectangles include one starting far off the left edge.
    const DrawRect rects[] = {{0, 0, 4, 4},     {2, 1, 5, 6}, {1.5, 0.5, 3, 3.25},
                              {-4, -4, 20, 20}, {6, 6, 4, 4}, {-5000000, 2, 5000004, 3}};
    // Per translation: one unclipped case, then each clip twice, drawn under the same translation
    // and under (1,-1). That makes 5 x 9 = 45 cases, each run with six rectangles as both a fill
    // and a blit.
    std::vector<ClipCase> cases;
    for (const auto& at : translations)
    {
        cases.push_back({0, 0, false, {}, at[0], at[1]});
        for (const DrawRect& clip : clips)
        {
            cases.push_back({at[0], at[1], true, clip, at[0], at[1]});
            cases.push_back({at[0], at[1], true, clip, 1, -1});
        }
    }
    for (const ClipCase& c : cases)
        for (const DrawRect& rect : rects)
            for (const bool blit : {false, true})
            {
                const std::string name =
                    std::string(blit ? "blit" : "fill") + " at " + std::to_string(rect.x) + "," +
                    std::to_string(rect.y) + " clip " +
                    (c.clipped ? std::to_string(c.clip.x) + "," + std::to_string(c.clip.y)
                               : std::string("none")) +
                    " set under " + std::to_string(c.clipTranslationX) + "," +
                    std::to_string(c.clipTranslationY) + " drawn under " + std::to_string(c.translationX) +
                    "," + std::to_string(c.translationY);
                ImageSurface drawn(8, 8), expected(8, 8);
                Canvas canvas(drawn);
                // The line is drawn under a small clip, which leaves cairo holding that clip. It
                // is then reset, and Clear wipes the green pixel so only the case's own drawing is
                // compared.
                canvas.SetClip({2, 2, 1, 1});
                canvas.DrawLine(2, 2, 2, 2, 0xFF00FF00u, 1);
                canvas.ResetClip();
                drawn.Clear();
                canvas.SetTranslation(c.clipTranslationX, c.clipTranslationY);
                if (c.clipped)
                    canvas.SetClip(c.clip);
                canvas.SetTranslation(c.translationX, c.translationY);
                // A blit draws the whole picture at the rectangle's corner, matching
                // DrawThroughCairo, which ignores the rectangle's size for pictures.
                if (blit)
                    canvas.DrawImage(*picture, picture->GetBounds(), rect.x, rect.y);
                else
                    canvas.FillRect(rect, kRed);
                DrawThroughCairo(expected, c, blit ? picture.get() : nullptr, rect);
                // All 64 pixels must match exactly. A mismatch reports one line naming the
                // combination.
                bool same = true;
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        same = same && drawn.GetPixel(x, y) == expected.GetPixel(x, y);
                EXPECT_TRUE(same) << name;
            }
}

TEST(Canvas, TextIsCutToTheClipWhateverCairoHeldBefore)
{
    const Platform::TextFont font(u"Arial", 16, false, false);
    // The reference picture is the same text drawn with no clip at all.
    ImageSurface whole(40, 24);
    {
        Canvas canvas(whole);
        canvas.DrawText(font, u"Hg", 4, 2, 0xFF000000u);
    }
    const DrawRect clip{6, 4, 9, 12};
    // Before the text: nothing drawn under the clip, a fill the canvas cut itself, or a line drawn
    // under another clip that cairo still holds.
    for (int before = 0; before < 3; ++before)
    {
        ImageSurface image(40, 24);
        Canvas canvas(image);
        if (before == 2)
        {
            canvas.SetClip({0, 0, 40, 24});
            canvas.DrawLine(0, 23, 1, 23, kRed, 1);
        }
        canvas.SetTranslation(2, 1);
        // The clip is given under translation (2,1) so that it lands at the device rectangle clip.
        // The translation is then reset for the text.
        canvas.SetClip({clip.x - 2, clip.y - 1, clip.width, clip.height});
        canvas.SetTranslation(0, 0);
        if (before == 1)
            canvas.FillRect({0, 0, 1, 1}, kRed);
        canvas.DrawText(font, u"Hg", 4, 2, 0xFF000000u);
        int inked = 0;
        // Rows stop at 22 because in case 2 the red line lies at row 23, outside the clip, and
        // would fail the check that everything outside is empty.
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const bool inside =
                    x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
                // Inside the clip, pixels must equal the unclipped text exactly; outside it they
                // must stay transparent.
                ASSERT_EQ(inside ? whole.GetPixel(x, y) : 0u, image.GetPixel(x, y))
                    << "case " << before << " at " << x << "," << y;
                inked += inside && image.GetPixel(x, y) != 0;
            }
        // Requiring more than ten inked pixels rules out a clip that let nothing through.
        EXPECT_GT(inked, 10) << "case " << before;
    }
}

} // namespace
