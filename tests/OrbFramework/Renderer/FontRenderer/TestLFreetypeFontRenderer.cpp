/*
 * Tests the FreeType font renderer against the Liberation fonts of the system, and are skipped
 * where those are absent. Each test builds a renderer whose two processor arguments are one
 * recording processor (or the GL glyph atlas), drives it through ProcessText, GetFontMetrics or
 * MeasureText, and checks the glyph positions, bitmaps and metrics handed out. The font file table
 * of LFontFileInfo is state shared across tests: it is filled while a renderer holds the library
 * and emptied when the last one ends. A test may rescan it from a temporary folder, and TearDown
 * resets the default face provider.
 */
#include "OrbFramework/Renderer/FontRenderer/LFontFileInfo.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/Renderer/FontRenderer/LFreetypeFontRenderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLGlyphRenderer.h"
#include "OrbFramework/Renderer/Support/FontFileBuilder.h"
#include "OrbFramework/Renderer/Support/RecordingGlyphProcessor.h"
#include "OrbFramework/Renderer/Support/ScopedMeasurementSource.h"
#include "OrbFramework/Utilities/Storage/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace Orb;
using OrbTest::RecordingGlyphProcessor;

namespace
{

// SetUp requires LiberationSans-Regular.ttf in this folder, and BoldFaceOfACollection reads the
// Regular and Bold files from it.
constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation";

RCPtr<LFreetypeFontRenderer> MakeRenderer(const RCPtr<LGlyphProcessor>& processor)
{
    // The same processor goes in as both processor arguments, so whatever the renderer hands to
    // either is recorded in one place.
    return RCPtr<LFreetypeFontRenderer>(new LFreetypeFontRenderer(processor, processor));
}

// The glyphs of a text as the font renderer hands them out.
std::vector<LGlyphProcessor::GlyphInfo> Glyphs(const WString& text, const RCPtr<LFont>& font)
{
    RCPtr<RecordingGlyphProcessor> recorder = RecordingGlyphProcessor::Create();
    RCPtr<LFreetypeFontRenderer> renderer = MakeRenderer(recorder);
    EXPECT_EQ(renderer->ProcessText(text, *font, recorder, 0, 0, 3), int32_t(text.GetLength()));
    return recorder->GetGlyphs();
}

class FreetypeFontRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the Regular file is checked; a machine without it skips every test of the fixture
        // instead of failing.
        if (!std::filesystem::exists(std::string(kLiberationFolder) + "/LiberationSans-Regular.ttf"))
            GTEST_SKIP() << "fonts-liberation is not installed";
    }
    // The provider is static state of LFontFileInfo, so a fallback face set by one test would
    // otherwise answer the missing families of the next.
    void TearDown() override { LFontFileInfo::SetDefaultFaceProvider(nullptr); }
};

} // namespace

TEST_F(FreetypeFontRendererTest, MetricsAtNinetySixDots)
{
    RCPtr<LFreetypeFontRenderer> renderer = MakeRenderer(RecordingGlyphProcessor::Create());
    for (float size : {9.0f, 9.75f, 20.0f})
    {
        SCOPED_TRACE(size);
        int32_t height = 0, ascent = 0, descent = 0;
        ASSERT_EQ(renderer->GetFontMetrics(*LFont::Get(WString(u"Liberation Sans"), size, 0), height, ascent,
                                           descent),
                  0);
        EXPECT_LT(ascent, 0);
        EXPECT_GT(descent, 0);
        // The height is at least the point size in pixels at 96 dots per inch, truncated: 12 at 9
        // points, 13 at 9.75, and 26 at 20 points (26.67).
        EXPECT_GE(height, int32_t(96 * size / 72));
        // Ascent is above the baseline and negative, descent below and positive, so descent -
        // ascent is the span of the two.
        EXPECT_GE(height, descent - ascent);
    }
}

// Below 8 points glyphs are rendered monochrome and expanded to 0 and 0xFF; from 8 points in grey.
TEST_F(FreetypeFontRendererTest, SmallSizesRenderMonochrome)
{
    // 7.5 lies just below the 8-point threshold and 8.0 sits exactly on it.
    for (auto [size, expectGrey] : {std::pair{7.5f, false}, std::pair{8.0f, true}})
    {
        SCOPED_TRACE(size);
        std::set<int> values;
        for (const auto& glyph : Glyphs(WString(u"Wag"), LFont::Get(WString(u"Liberation Sans"), size, 0)))
        {
            ASSERT_TRUE(glyph.bitmap);
            // The bitmap is exactly as wide as the glyph's box.
            EXPECT_EQ(glyph.bitmap->GetWidth(), glyph.boxRight - glyph.boxLeft);
            for (int y = 0; y < glyph.bitmap->GetHeight(); ++y)
                for (int x = 0; x < glyph.bitmap->GetWidth(); ++x)
                    values.insert(*glyph.bitmap->GetPixel(x, y));
        }
        const bool grey =
            std::any_of(values.begin(), values.end(), [](int v) { return v != 0 && v != 0xFF; });
        EXPECT_EQ(grey, expectGrey);
        // A monochrome run must still contain 0xFF, so blank bitmaps do not pass as monochrome.
        EXPECT_TRUE(values.count(0xFF) || grey);
    }
}

// A character the face does not map is skipped: the next one starts where the previous ended.
TEST_F(FreetypeFontRendererTest, UnmappedCharactersAddNoAdvance)
{
    const RCPtr<LFont> font = LFont::Get(WString(u"Liberation Sans"), 12, 0);
    const auto plain = Glyphs(WString(u"ab"), font);
    // U+E000 is a private-use character that the face does not map.
    const auto withGap = Glyphs(WString(u"a\uE000b"), font);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(withGap.size(), 2u);
    EXPECT_EQ(withGap[1].penX, plain[1].penX);
    // The second recorded glyph keeps tag 2, the index of 'b' in the text, although it is the
    // second glyph.
    EXPECT_EQ(withGap[1].tag, 2);
    EXPECT_GT(plain[1].penX, 0.0f);
}

// Two renderers share one library: ending the first leaves the second working; the last one ends it.
TEST_F(FreetypeFontRendererTest, RenderersShareOneCountedLibrary)
{
    const RCPtr<LFont> font = LFont::Get(WString(u"Liberation Sans"), 10, 0);
    int32_t height = 0, ascent = 0, descent = 0;
    RCPtr<LFreetypeFontRenderer> first = MakeRenderer(RecordingGlyphProcessor::Create());
    RCPtr<LFreetypeFontRenderer> second = MakeRenderer(RecordingGlyphProcessor::Create());
    EXPECT_EQ(LFreetypeFontRenderer::GetLibraryUsers(), 2);
    // Dropping the only reference ends the first renderer.
    first = nullptr;
    EXPECT_TRUE(LFreetypeFontRenderer::IsLibraryOpen());
    EXPECT_EQ(second->GetFontMetrics(*font, height, ascent, descent), 0);
    // The table filled while the library is open is still there after the first renderer has
    // ended.
    EXPECT_GT(LFontFileInfo::GetFamilyCount(), 0);
    second = nullptr;
    EXPECT_EQ(LFreetypeFontRenderer::GetLibraryUsers(), 0);
    EXPECT_FALSE(LFreetypeFontRenderer::IsLibraryOpen());
    // Ending the last user also empties the font file table.
    EXPECT_EQ(LFontFileInfo::GetFamilyCount(), 0);
}

// The bold font of a collection draws bold: the face is opened at its position in the collection.
TEST_F(FreetypeFontRendererTest, BoldFaceOfACollection)
{
    OrbTest::TemporaryFolder folder;
    using OrbTest::ReadFileBytes;
    const std::string liberation(kLiberationFolder);
    OrbTest::WriteFileBytes(
        folder.GetPath() + "/Sans.ttc",
        OrbTest::BuildCollectionOfFiles({ReadFileBytes(liberation + "/LiberationSans-Regular.ttf"),
                                         ReadFileBytes(liberation + "/LiberationSans-Bold.ttf")}));
    RCPtr<LFreetypeFontRenderer> renderer = MakeRenderer(RecordingGlyphProcessor::Create());
    auto advanceOfM = [&](int32_t style)
    {
        const auto glyphs = Glyphs(WString(u"m"), LFont::Get(WString(u"Liberation Sans"), 40, style));
        // An empty result gives 0, so a missing glyph fails the comparisons instead of indexing an
        // empty vector.
        return glyphs.empty() ? 0 : glyphs[0].advanceX;
    };
    const int32_t regularFromFiles = advanceOfM(0);
    const int32_t boldFromFiles = advanceOfM(1);
    // The two faces must differ in width, or the checks after the rescan could not tell which face
    // was opened.
    ASSERT_NE(regularFromFiles, boldFromFiles);
    ASSERT_EQ(LFontFileInfo::ScanFontFolders({WString(folder.GetPath().c_str())}), 0);
    EXPECT_EQ(
        LFontFileInfo::GetFileLocation(LFontFileInfo::GetFileID(WString(u"Liberation Sans"), 1)).faceIndex,
        1);
    // After the rescan the only Liberation Sans file is the collection, so the bold advance can
    // only come from face index 1 of it.
    EXPECT_EQ(advanceOfM(1), boldFromFiles);
    EXPECT_EQ(advanceOfM(0), regularFromFiles);
    // The table is rescanned without arguments so that it no longer points into the temporary
    // folder, which goes away with `folder`.
    LFontFileInfo::ScanFontFolder();
}

TEST_F(FreetypeFontRendererTest, MissingFamilyAndDefaultFaceThrow)
{
    RCPtr<LFreetypeFontRenderer> renderer = MakeRenderer(RecordingGlyphProcessor::Create());
    LFontFileInfo::SetDefaultFaceProvider([] { return WString(u"No Such Face"); });
    int32_t height = 0, ascent = 0, descent = 0;
    // The family is unknown and so is the face the provider names, so resolving the file throws.
    EXPECT_THROW(
        renderer->GetFontMetrics(*LFont::Get(WString(u"Missing Family"), 9, 0), height, ascent, descent),
        std::runtime_error);
    LFontFileInfo::SetDefaultFaceProvider([] { return WString(u"Liberation Sans"); });
    EXPECT_EQ(
        renderer->GetFontMetrics(*LFont::Get(WString(u"Missing Family"), 9, 0), height, ascent, descent), 0);
}

// Measuring goes through the glyph atlas's bounds: an empty text is one pixel wide, from the ascent
// to the descent; a text covers its glyphs' advances.
TEST_F(FreetypeFontRendererTest, MeasureTextFromGlyphBounds)
{
    RCPtr<LGLGlyphRenderer> atlas = LGLGlyphRenderer::Create();
    RCPtr<LFreetypeFontRenderer> renderer = MakeRenderer(atlas);
    // The font measures itself with this renderer, as with the renderer of the application's window.
    OrbTest::ScopedMeasurementSource measurer(RCPtr<LMeasurementRenderer>(new OrbTest::FunctionMeasurer(
        [&](const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent)
        { return renderer->GetFontMetrics(font, height, ascent, descent); })));
    RCPtr<LFont> font = LFont::Get(WString(u"Liberation Sans"), 12.5f, 0);
    const int32_t ascent = font->GetAscent();
    const int32_t descent = font->GetDescent();
    const RectT<float> empty = renderer->MeasureText(WString(u""), *font);
    // An empty text gives x 0, y at the ascent, width 1 and height descent - ascent; with ascent
    // -12 and descent 3 that is (0, -12, 1, 15).
    EXPECT_EQ(empty, RectT<float>(0, float(ascent), 1, float(descent - ascent)));
    const RectT<float> word = renderer->MeasureText(WString(u"Hello"), *font);
    const auto glyphs = Glyphs(WString(u"Hello"), font);
    ASSERT_EQ(glyphs.size(), 5u);
    // advanceX is in 26.6 fixed point, so >> 6 gives whole pixels: with penX 30 and advanceX 448
    // the width is 30 + 7 + 1 = 38.
    EXPECT_EQ(word.width, glyphs[4].penX + float(glyphs[4].advanceX >> 6) + 1);
    EXPECT_EQ(word.y, float(ascent));
}

// With a face that has kerning: a kerned pair moves closer, and a first glyph that would start left of
// the pen is moved right until it does not.
TEST_F(FreetypeFontRendererTest, KerningMovesGlyphs)
{
    const RCPtr<LFont> font = LFont::Get(WString(u"Liberation Sans"), 40, 0);
    const auto alone = Glyphs(WString(u"A"), font);
    const auto pair = Glyphs(WString(u"AV"), font);
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(pair.size(), 2u);
    // Kerning puts V before the end of A's full advance, converted from 1/64 pixel.
    EXPECT_LT(pair[1].penX, float(alone[0].advanceX / 64));
    const auto hook = Glyphs(WString(u"j"), font);
    ASSERT_EQ(hook.size(), 1u);
    ASSERT_LT(hook[0].boxLeft, 0);
    // The first glyph is pushed right until its box starts at the pen: boxLeft -3 gives penX 3.
    EXPECT_EQ(hook[0].penX, float(-hook[0].boxLeft));
}
