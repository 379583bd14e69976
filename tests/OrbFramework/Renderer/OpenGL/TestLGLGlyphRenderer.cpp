#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/Renderer/OpenGL/LGLGlyphRenderer.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"
#include "OrbFramework/Renderer/Support/ScopedMeasurementSource.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Orb;
using Info = LGlyphProcessor::GlyphInfo;

namespace
{

// A font of its own face, measured (ascent -size) by the test's measuring renderer.
RCPtr<LFont> MakeFont(float size, const char16_t* face = u"Atlas")
{
    OrbTest::ScopedMeasurementSource measurer;
    RCPtr<LFont> font = LFont::Get(WString(face), size, 0);
    font->GetHeight();
    return font;
}

RCPtr<LGlyphBitmap> Bitmap(int32_t width, int32_t height, unsigned char value = 0xFF)
{
    std::vector<unsigned char> bytes(size_t(width) * size_t(height), value);
    return LGlyphBitmap::Create(width, height, width, bytes.empty() ? nullptr : bytes.data());
}

// Hands one new glyph to the processor as the font renderer does: look up, then render.
void Feed(LGLGlyphRenderer& renderer, int32_t character, const RCPtr<LGlyphBitmap>& bitmap, float penX = 0,
          int32_t boxTop = -10)
{
    Info info;
    info.character = character;
    info.penX = penX;
    if (renderer.LookupGlyph(info) != 0)
    {
        info.boxLeft = 0;
        info.boxTop = boxTop;
        info.boxRight = bitmap ? bitmap->GetWidth() : 0;
        info.boxBottom = boxTop + (bitmap ? bitmap->GetHeight() : 0);
        info.advanceX = ((bitmap ? bitmap->GetWidth() : 0) + 1) * 64;
        info.glyphIndex = character + 100;
        info.bitmap = bitmap;
    }
    renderer.RenderGlyph(info);
}

} // namespace

TEST(GlyphAtlas, StartsOneRowHighAndGrowsByPowersOfTwo)
{
    ORB_REQUIRE_GL_SURFACE(surface, 4, 4); // uploads clear what is pending
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create();
    renderer->BeginFont(MakeFont(12), LGlyphProcessor::kMeasure);
    auto& font = *renderer->GetCurrentFont();
    ASSERT_TRUE(font.GetAtlas());
    EXPECT_EQ(font.GetAtlas()->GetWidth(), 512);
    EXPECT_EQ(font.GetAtlas()->GetHeight(), 16);
    EXPECT_EQ(font.GetRowHeight(), 12);

    struct Step
    {
        int32_t cellWidth, cellHeight;
        int32_t atlasHeight;
        bool wholeAtlasDirty;
    };
    const std::vector<Step> steps = {
        {4, 16, 16, true}, // needed 16 equals the height: set again, marked dirty
        {4, 17, 32, true}, // needed 17 grows to 32
        {4, 5, 32, false}, // fits
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.cellHeight);
        font.UploadAtlas();
        ASSERT_TRUE(font.ReserveAtlasSpace(step.cellWidth, step.cellHeight));
        EXPECT_EQ(font.GetAtlas()->GetHeight(), step.atlasHeight);
        EXPECT_EQ(font.GetDirtyRect().height == float(step.atlasHeight), step.wholeAtlasDirty);
    }
}

// Shelves: a cell reaching exactly 512 starts a new row, which takes the wrapping cell's height.
TEST(GlyphAtlas, ShelfPackingWrapsAtTheRowEnd)
{
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create();
    renderer->BeginFont(MakeFont(10), LGlyphProcessor::kMeasure);
    auto& font = *renderer->GetCurrentFont();
    Feed(*renderer, 'a', Bitmap(498, 8)); // cell 500: pen x 500
    EXPECT_EQ(font.GetPenX(), 500);
    EXPECT_EQ(renderer->GetCurrentGlyph().atlasX, 1);
    EXPECT_EQ(renderer->GetCurrentGlyph().atlasY, 1);
    Feed(*renderer, 'b', Bitmap(10, 30)); // 500 + 12 = 512: new row below the first
    EXPECT_EQ(font.GetRowTop(), 32);      // the closed row counted the tall wrapping cell too
    EXPECT_EQ(font.GetRowHeight(), 32);
    EXPECT_EQ(renderer->GetCurrentGlyph().atlasX, 1);
    EXPECT_EQ(renderer->GetCurrentGlyph().atlasY, 33);
    Feed(*renderer, 'c', Bitmap(3, 3));
    EXPECT_EQ(renderer->GetCurrentGlyph().atlasX, 13);
    EXPECT_EQ(renderer->GetCurrentGlyph().atlasY, 33);
    EXPECT_EQ(*font.GetAtlas()->GetPixel(13, 33), 0xFF);
    EXPECT_EQ(*font.GetAtlas()->GetPixel(12, 33), 0); // the one-pixel border stays empty
}

TEST(GlyphAtlas, EmptyGlyphsAndCharacterZero)
{
    ORB_REQUIRE_GL_SURFACE(surface, 4, 4);
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create();
    renderer->BeginFont(MakeFont(10), LGlyphProcessor::kMeasure);
    auto& font = *renderer->GetCurrentFont();
    font.UploadAtlas();
    Feed(*renderer, ' ', Bitmap(0, 0));
    EXPECT_EQ(font.GetPenX(), 2);
    EXPECT_EQ(font.GetDirtyRect().width, 0.0f);
    // A glyph without a bitmap takes an empty cell the same way.
    Feed(*renderer, 'x', nullptr);
    EXPECT_EQ(font.GetPenX(), 4);
    Feed(*renderer, 0, Bitmap(2, 2));
    Feed(*renderer, 0, Bitmap(2, 2));
    EXPECT_EQ(font.GetPenX(), 4 + 4 + 4); // placed again each time
    Info info;
    info.character = ' ';
    EXPECT_EQ(renderer->LookupGlyph(info), 0);
    EXPECT_EQ(info.glyphIndex, ' ' + 100);
    info.character = 'q';
    EXPECT_EQ(renderer->LookupGlyph(info), 7);
}

// Oversized glyphs never write outside the atlas: too wide or too tall for a cell, they are measured
// but not placed; a copy near the edge is cut to the atlas.
TEST(GlyphAtlas, OversizedGlyphsStayInsideTheAtlas)
{
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create();
    renderer->BeginFont(MakeFont(10), LGlyphProcessor::kMeasure);
    auto& font = *renderer->GetCurrentFont();
    Feed(*renderer, 'W', Bitmap(600, 20), 0, -300);
    EXPECT_FALSE(renderer->GetCurrentGlyph().placed);
    EXPECT_EQ(font.GetPenX(), 0);
    EXPECT_EQ(renderer->GetBounds().top, -300.0f); // box edges past a byte keep their value
    Feed(*renderer, 'T', Bitmap(4, LGLGlyphRenderer::kMaxAtlasHeight));
    EXPECT_FALSE(renderer->GetCurrentGlyph().placed);
    Feed(*renderer, 'M', Bitmap(510, 4));
    EXPECT_TRUE(renderer->GetCurrentGlyph().placed);
    EXPECT_EQ(*font.GetAtlas()->GetPixel(510, renderer->GetCurrentGlyph().atlasY), 0xFF);

    const int32_t rowsBefore = font.GetAtlas()->GetHeight();
    font.CopyGlyphBitmap(*Bitmap(20, 4, 0x7F), 500, 0);
    EXPECT_EQ(*font.GetAtlas()->GetPixel(511, 0), 0x7F);
    font.CopyGlyphBitmap(*Bitmap(4, 8, 0x7F), 2, rowsBefore - 2); // rows past the bottom are dropped
    EXPECT_EQ(font.GetAtlas()->GetHeight(), rowsBefore);
    EXPECT_EQ(*font.GetAtlas()->GetPixel(2, rowsBefore - 1), 0x7F);
}

// Rows whose memory cannot be had are a limit as the largest height is: the glyph that needed them gets
// no cell and leaves no pixel in the atlas; glyphs that fit the rows there are still get theirs.
TEST(GlyphAtlas, AGrowWhoseMemoryIsRefusedGivesTheGlyphNoCell)
{
    // An atlas of more than 32 rows cannot be had.
    const LGLGlyphRenderer::AtlasGrower refuseAbove32 = [](LGlyphBitmap& atlas, int32_t rows)
    { return rows > 32 ? E_FAIL : atlas.SetHeight(rows); };
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create(refuseAbove32);
    renderer->BeginFont(MakeFont(10), LGlyphProcessor::kMeasure);
    auto& font = *renderer->GetCurrentFont();
    ASSERT_EQ(font.GetAtlas()->GetHeight(), 16);
    Feed(*renderer, 'a', Bitmap(4, 20)); // a cell of 22 rows: the atlas grows to 32
    ASSERT_TRUE(renderer->GetCurrentGlyph().placed);
    ASSERT_EQ(font.GetAtlas()->GetHeight(), 32);

    Feed(*renderer, 'b', Bitmap(4, 40, 0x7F), 5, -40); // a cell of 42 rows would need 64
    EXPECT_FALSE(renderer->GetCurrentGlyph().placed);
    EXPECT_EQ(font.GetAtlas()->GetHeight(), 32);
    EXPECT_EQ(font.GetPenX(), 6) << "the refused glyph took no cell";
    const unsigned char* atlas = font.GetAtlas()->GetData();
    EXPECT_EQ(std::count(atlas, atlas + 32 * 512, 0x7F), 0) << "nothing of the refused glyph was copied";
    EXPECT_EQ(renderer->GetBounds().top, -40.0f) << "the refused glyph is still measured";

    Feed(*renderer, 'c', Bitmap(4, 4));
    EXPECT_TRUE(renderer->GetCurrentGlyph().placed);
    EXPECT_EQ(renderer->GetCurrentGlyph().atlasX, 7);
    EXPECT_EQ(*font.GetAtlas()->GetPixel(7, renderer->GetCurrentGlyph().atlasY), 0xFF);
}

TEST(GlyphAtlas, MeasuringUnitesGlyphBoxesWithTheOrigin)
{
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create();
    renderer->BeginFont(MakeFont(10), LGlyphProcessor::kMeasure);
    Feed(*renderer, 'a', Bitmap(5, 7), 3, -7);  // (3, -7) advance 6 -> right 9, bottom 0
    Feed(*renderer, 'g', Bitmap(5, 10), 9, -6); // bottom 4
    const GlyphBounds bounds = renderer->GetBounds();
    EXPECT_EQ(bounds.left, 0.0f);
    EXPECT_EQ(bounds.top, -7.0f);
    EXPECT_EQ(bounds.right, 15.0f);
    EXPECT_EQ(bounds.bottom, 4.0f);
    renderer->BeginFont(MakeFont(10), LGlyphProcessor::kMeasure);
    EXPECT_EQ(renderer->GetBounds().right, 0.0f);
}

TEST(GlyphAtlas, SeventeenthFontEvictsTheLeastRecentlyUsed)
{
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create();
    std::vector<RCPtr<LFont>> fonts;
    for (int i = 0; i < 17; ++i)
        fonts.push_back(MakeFont(10 + float(i), u"Evicted"));
    // Whether the font's atlas still knows the glyph it was given.
    auto knowsGlyph = [&](size_t font)
    {
        renderer->BeginFont(fonts[font], 0);
        Info info;
        info.character = 'a';
        const bool known = renderer->LookupGlyph(info) == 0;
        renderer->EndFont();
        return known;
    };
    for (size_t i = 0; i < 16; ++i)
    {
        renderer->BeginFont(fonts[i], 0);
        Feed(*renderer, 'a', Bitmap(3, 3));
        renderer->EndFont();
    }
    EXPECT_TRUE(knowsGlyph(0)); // font 0 used again: font 1 is now the oldest
    renderer->BeginFont(fonts[16], 0);
    renderer->EndFont();
    EXPECT_TRUE(knowsGlyph(0));
    EXPECT_TRUE(knowsGlyph(2));
    EXPECT_FALSE(knowsGlyph(1)); // evicted: its atlas starts again from scratch
    EXPECT_EQ(renderer->GetCurrentFont(), nullptr);
}

// Glyphs measured without uploading reach the texture at the next drawing BeginFont, and draw as
// quads of the atlas in the current colour, moved down by the font's ascent.
TEST(GlyphAtlas, DrawsGlyphQuadsFromTheUploadedAtlas)
{
    ORB_REQUIRE_GL_SURFACE(surface, 40, 30);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    RCPtr<LGLGlyphRenderer> renderer = LGLGlyphRenderer::Create();
    RCPtr<LFont> font = MakeFont(10); // ascent -10
    renderer->BeginFont(font, LGlyphProcessor::kFontRendererOwn | LGlyphProcessor::kMeasure);
    Feed(*renderer, 'a', Bitmap(6, 8), 0, -8);
    renderer->EndFont();
    EXPECT_GT(renderer->GetBounds().right, 0.0f);

    renderer->BeginFont(font, 15);
    EXPECT_TRUE(renderer->GetCurrentFont()->IsLive());
    EXPECT_EQ(renderer->GetCurrentFont()->GetDirtyRect().width, 0.0f);
    glColor4f(1, 0, 0, 1);
    Feed(*renderer, 'a', nullptr, 20, -8); // cached: drawn from the atlas at pen x 20
    renderer->EndFont();
    // Box (0, -8)-(6, 0) at pen 20, moved down by 10: pixels x 20..25, y 2..9.
    EXPECT_EQ(surface->Pixel(20, 2), 0xFFFF0000u);
    EXPECT_EQ(surface->Pixel(25, 9), 0xFFFF0000u);
    EXPECT_EQ(surface->Pixel(19, 5), 0u);
    EXPECT_EQ(surface->Pixel(26, 5), 0u);
    EXPECT_EQ(surface->Pixel(22, 1), 0u);
    EXPECT_EQ(surface->Pixel(22, 10), 0u);
}
