#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/TextFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Platform::Canvas;
using Platform::ImageSurface;
using Platform::TextFont;

TEST(TextFont, FamiliesResolveThroughTheAliasesWithTheSansSerifFamilyBehindThem)
{
    struct Case
    {
        std::u16string family;
        const char* resolved;
    };
    const Case cases[] = {
        {u"Arial", "Liberation Sans"},
        {u"arial", "Liberation Sans"},
        {u"Liberation Serif", "Liberation Serif"},
        {u"No Such Family Anywhere", "Liberation Sans"},
        {u"", "Liberation Sans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.resolved, TextFont(c.family, 12, false, false).GetResolvedFamily());
}

TEST(TextFont, DesignMetricsComeFromTheFaceTablesAndAreDefinedForUnknownFamilies)
{
    const auto arial = TextFont(u"Arial", 12, false, false).GetDesignMetrics();
    EXPECT_EQ(2048, arial.unitsPerEm);
    EXPECT_EQ(1854, arial.cellAscent);
    EXPECT_EQ(434, arial.cellDescent);
    EXPECT_EQ(2355, arial.lineSpacing);

    const auto unknown = TextFont(u"No Such Family Anywhere", 12, false, false).GetDesignMetrics();
    EXPECT_EQ(arial.unitsPerEm, unknown.unitsPerEm);
    EXPECT_EQ(arial.cellAscent, unknown.cellAscent);
    EXPECT_EQ(arial.lineSpacing, unknown.lineSpacing);
}

TEST(TextFont, MeasuresTheLogicalWidthOfOneLineWithItsTrailingSpaces)
{
    TextFont font(u"Arial", 12, false, false);
    const double ab = font.MeasureWidth(u"ab");
    EXPECT_EQ(0, font.MeasureWidth(u""));
    EXPECT_EQ(14, ab); // Liberation Sans advances of a and b at 12 px, whole pixels
    EXPECT_EQ(ab + 2 * font.MeasureWidth(u" "), font.MeasureWidth(u"ab  "));
    EXPECT_GT(font.MeasureWidth(u" "), 0);
    // A line break is not followed: the text stays one line.
    EXPECT_GT(font.MeasureWidth(u"ab\nab"), ab * 2 - 1);
    EXPECT_GT(TextFont(u"Arial", 12, true, false).MeasureWidth(u"abcdefgh"), font.MeasureWidth(u"abcdefgh"));
    EXPECT_EQ(TextFont(u"No Such Family Anywhere", 12, false, false).MeasureWidth(u"Hello"),
              font.MeasureWidth(u"Hello"));
}

TEST(TextFont, DrawsOneLineWithTheTopOfItsLineBoxAtThePoint)
{
    TextFont font(u"Arial", 16, false, false);
    ImageSurface image(60, 40);
    Canvas canvas(image);
    canvas.DrawText(font, u"HH", 10, 5, 0xFF000000u);
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if ((image.GetPixel(x, y) >> 24) > 0x80)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Capital H of Liberation Sans at 16 px: cap height 1409/2048 em = 11 px below an ascent of
    // 1854/2048 em = 14.5 px, so the ink starts about 3 px below the top and ends on the baseline.
    EXPECT_NEAR(5 + 3.5, top, 1);
    EXPECT_NEAR(5 + 14.5, bottom, 1);
    EXPECT_NEAR(10 + 1, left, 1);
    EXPECT_LE(right, 10 + int(font.MeasureWidth(u"HH")));
}

// The text drawn at (2, 3) in black on a transparent 48 x 20 picture (narrower than the longest texts).
std::vector<uint32_t> DrawnPixels(const TextFont& font, std::u16string_view text)
{
    ImageSurface image(48, 20);
    Canvas canvas(image);
    canvas.DrawText(font, text, 2, 3, 0xFF000000u);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            pixels.push_back(image.GetPixel(x, y));
    return pixels;
}

TEST(TextFont, KeptLayoutsShowAndMeasureOnlyTheirOwnText)
{
    // Texts of the same length, with common prefixes, empty, and wider than the picture, measured and
    // drawn in turn with one font (whose kept layouts they meet) and each with a fresh font of its own.
    const std::u16string texts[] = {u"abc",       u"abd",     u"",
                                    u"Knob 1",    u"Knob 10", u"Knob 1",
                                    u"Knob 1 CC", u"abc",     u"Wider than the picture is",
                                    u"a"};
    TextFont kept(u"Arial", 12, false, false);
    TextFont bold(u"Arial", 12, true, false);
    for (int round = 0; round < 2; ++round)
        for (const std::u16string& text : texts)
        {
            const std::string name(text.begin(), text.end());
            const TextFont fresh(u"Arial", 12, false, false);
            EXPECT_EQ(fresh.MeasureWidth(text), kept.MeasureWidth(text)) << name;
            EXPECT_EQ(DrawnPixels(fresh, text), DrawnPixels(kept, text)) << name;
            // Another face of the same family and size keeps its own layouts.
            const TextFont freshBold(u"Arial", 12, true, false);
            EXPECT_EQ(DrawnPixels(freshBold, text), DrawnPixels(bold, text)) << name;
        }
    EXPECT_NE(DrawnPixels(kept, u"abc"), DrawnPixels(bold, u"abc"));
}

TEST(TextFont, KeptLayoutsAreBoundedAndADroppedTextIsLaidOutAgain)
{
    TextFont font(u"Arial", 12, false, false);
    const std::vector<uint32_t> first = DrawnPixels(font, u"Label 0");
    // More new texts than are kept, each measured once: "Label 0", the oldest, goes, and is laid out
    // again when it comes back.
    for (size_t i = 1; i <= TextFont::kKeptLayouts + 10; ++i)
        font.MeasureWidth(u"Label " + std::u16string(1, char16_t(u'0' + i % 10)) +
                          std::u16string(i / 10, u'x'));
    EXPECT_EQ(TextFont::kKeptLayouts, font.GetKeptLayoutCount());
    EXPECT_EQ(first, DrawnPixels(font, u"Label 0"));
    EXPECT_EQ(TextFont::kKeptLayouts, font.GetKeptLayoutCount());
}

} // namespace
