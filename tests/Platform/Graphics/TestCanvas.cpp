#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/VectorPath.h"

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

constexpr uint32_t kRed = 0xFFFF0000u;

// The picture as rows of '#' (the colour), '.' (transparent) and '?' (anything else).
std::vector<std::string> Picture(const ImageSurface& image, uint32_t colour = kRed)
{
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
             c.SetTranslation(2, 3);
             c.FillRect({0, 0, 2, 2}, kRed);
         },
         {"......", "......", "......", "..##..", "..##..", "......"}},
        {"clip in translated coordinates",
         [](Canvas& c)
         {
             c.SetTranslation(1, 1);
             c.SetClip({1, 1, 2, 2});
             c.FillRect({-1, -1, 10, 10}, kRed);
         },
         {"......", "......", "..##..", "..##..", "......", "......"}},
        {"a new clip replaces the old one",
         [](Canvas& c)
         {
             c.SetClip({0, 0, 1, 1});
             c.SetClip({4, 4, 2, 2});
             c.FillRect({0, 0, 6, 6}, kRed);
         },
         {"......", "......", "......", "......", "....##", "....##"}},
        {"a clip far beyond any image leaves everything drawable",
         [](Canvas& c)
         {
             c.SetClip({-5000000136282112.0, -5000000136282112.0, 10000000272564224.0, 10000000272564224.0});
             c.FillRect({-2147483648.0, 4, 4294967295.0, 2147483647.0}, kRed);
         },
         {"......", "......", "......", "......", "######", "######"}},
        {"clear follows the clip",
         [](Canvas& c)
         {
             c.FillRect({0, 0, 6, 6}, kRed);
             c.SetClip({0, 0, 6, 5});
             c.Clear(0);
         },
         {"......", "......", "......", "......", "......", "######"}},
    };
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

    image.Clear();
    VectorPath line;
    line.AddLine({1, 1}, {3, 1});
    canvas.StrokePath(line, kRed, 1, 2, 3); // to (2, 3)..(6, 3), one pixel thick
    EXPECT_EQ((std::vector<std::string>{"........", "........", "........", "..####..", "........",
                                        "........", "........", "........"}),
              Picture(image));
}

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
        canvas.DrawImage(*sheet, {1, 0, 2, 1}, 1, 1);
        EXPECT_EQ(0u, image.GetPixel(0, 1));
        EXPECT_EQ(0xFF0000FFu, image.GetPixel(1, 1));
        EXPECT_EQ(0xFF00FF00u, image.GetPixel(2, 1));
        EXPECT_EQ(0u, image.GetPixel(1, 0));
    }
    {
        ImageSurface image(8, 2);
        Canvas canvas(image);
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
        canvas.DrawImageTiled(*sheet, {0, 0, 2, 2}, {1, 0, 5, 3});
        EXPECT_EQ((std::vector<std::string>{".#?#?#.", ".#?#?#.", ".#?#?#."}), Picture(image));
        EXPECT_EQ(0xFF0000FFu, image.GetPixel(2, 2));
    }
}

} // namespace
