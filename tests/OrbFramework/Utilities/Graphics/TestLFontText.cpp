/*
 * Checks LFontText's layout against a recording renderer with fixed metrics, so every expected
 * line, rectangle and height can be worked out by hand. The fixture installs that renderer as the
 * measuring renderer for the test's lifetime. Texts are built through Text, and the laid-out lines
 * are read back through Lines. The cases cover paragraph splitting, wrapping at spaces and
 * hyphens, and aligned line rectangles. They also cover which setters drop the layout, measuring
 * without laying out, height saturation, and a text made before any renderer exists.
 */
#include "OrbFramework/Renderer/Support/RecordingRenderer.h"
#include "OrbFramework/Utilities/Graphics/LFontText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orb::LFont;
using Orb::LFontText;
using Orb::RCPtr;
using Orb::RectF;

namespace
{

// Every character is 10 pixels wide, a line 16 high (the recording renderer's fixed metrics).
class FontTextTest : public ::testing::Test
{
protected:
    // renderer is declared before measuring, so it is already constructed when measuring is given
    // it.
    FontTextTest() : renderer(new OrbTest::RecordingRenderer()), measuring(renderer) {}

    RCPtr<LFontText> Text(const char16_t* text, int32_t width, int32_t height, bool wrap = false)
    {
        // Box size and wrap are set after construction, so each case's box and wrap mode apply
        // before the first layout.
        RCPtr<LFontText> fontText(new LFontText(text, font));
        fontText->SetBoxSize(width, height);
        fontText->SetWrap(wrap);
        return fontText;
    }

    // GetLineCount comes first because it is the call that lays the text out when a renderer is
    // present (see StaysStale). Each line is then copied into a std::u16string so whole layouts
    // compare with EXPECT_EQ.
    static std::vector<std::u16string> Lines(LFontText& text)
    {
        std::vector<std::u16string> lines;
        const uint32_t count = text.GetLineCount();
        for (uint32_t i = 0; i < count; ++i)
            lines.emplace_back(text.GetLines().GetAt(i).GetData());
        return lines;
    }

    RCPtr<OrbTest::RecordingRenderer> renderer;
    OrbTest::ScopedMeasurementRenderer measuring;
    RCPtr<LFont> font = LFont::Get(u"LayoutFace", 9.0f, 0);
};

} // namespace

TEST_F(FontTextTest, ParagraphsSplitAtTheLineSeparator)
{
    struct Case
    {
        const char16_t* text;
        std::vector<std::u16string> lines;
    };
    // Only "\n" splits paragraphs: a trailing "\n" adds no line, a leading one does, and "\r"
    // stays in the line. Without wrap, the 31-character line (310 pixels) stays whole in a
    // 50-pixel box.
    const std::vector<Case> cases = {
        {u"", {u""}},
        {u"one", {u"one"}},
        {u"a\n\nb", {u"a", u"", u"b"}},
        {u"a\n", {u"a"}},
        {u"\na", {u"", u"a"}},
        {u"a\r\nb", {u"a\r", u"b"}},
        {u"a long line that is not wrapped", {u"a long line that is not wrapped"}},
    };
    for (const Case& c : cases)
    {
        const RCPtr<LFontText> text = Text(c.text, 50, 20);
        EXPECT_EQ(Lines(*text), c.lines) << std::string(Orb::WString(c.text).ToUTF8().GetData());
    }
}

TEST_F(FontTextTest, WordWrapBreaksAtSpacesAndHyphens)
{
    struct Case
    {
        const char16_t* text;
        int32_t width;
        std::vector<std::u16string> lines;
    };
    const std::vector<Case> cases = {
        // Exactly as wide as the box: wrapped (the whole text must be narrower), while a prefix exactly as
        // wide fits.
        {u"abc def", 70, {u"abc", u"def"}},
        {u"abc def", 71, {u"abc def"}},
        {u"abc def ghi", 70, {u"abc def", u"ghi"}},
        // The break at the space wins over a hyphen before it.
        {u"ab-cd efgh", 60, {u"ab-cd", u"efgh"}},
        // One hyphenated word breaks after the hyphen.
        {u"abcd-efgh", 60, {u"abcd-", u"efgh"}},
        {u"ab-cd-efgh", 60, {u"ab-cd-", u"efgh"}},
        // A word without a hyphen stays whole and overflows.
        {u"abcdefghij", 30, {u"abcdefghij"}},
        {u"abcdefghij xy", 30, {u"abcdefghij", u"xy"}},
        // Blanks at a break are dropped from the start of the next line and kept at the end of the broken
        // one where they lie before the cut.
        {u"abc   def", 40, {u"abc ", u"def"}},
        {u"abc   def", 30, {u"abc", u"def"}},
        // Trailing blanks past the box end the paragraph.
        {u"abc       ", 30, {u"abc"}},
        {u"     ", 20, {u"  "}},
        {u"ab\n\ncd ef", 30, {u"ab", u"", u"cd", u"ef"}},
        {u"", 30, {u""}},
    };
    for (const Case& c : cases)
    {
        // The width is appended to the failure message so the failing case can be told apart from
        // others with the same text.
        const RCPtr<LFontText> text = Text(c.text, c.width, 100, true);
        EXPECT_EQ(Lines(*text), c.lines)
            << std::string(Orb::WString(c.text).ToUTF8().GetData()) << " in " << c.width;
    }
}

TEST_F(FontTextTest, LineRectanglesFollowTheAlignment)
{
    const RCPtr<LFontText> text = Text(u"ab\nabcd", 100, 20);
    text->SetAlignment(0.5f, 0.5f);
    ASSERT_EQ(text->GetLineCount(), 2u);
    // top = (20 - 16 * 2) * 0.5 = -6; x = (100 - width) * 0.5.
    EXPECT_EQ(text->GetLineRect(0), RectF(40, -6, 20, 16));
    // The second line sits one line height below the first: y = -6 + 16 = 10, width 4 * 10 = 40,
    // and x = (100 - 40) * 0.5 = 30.
    EXPECT_EQ(text->GetLineRect(1), RectF(30, 10, 40, 16));
    EXPECT_EQ(text->GetLineRect(5), RectF()) << "past the last line";
    // 32 is two 16-pixel lines, and 70 matches the right edge of the widest line, 30 + 40.
    EXPECT_EQ(text->GetTextBounds(), Orb::PointI(70, 32));

    text->SetAlignment(1.0f, 0.0f);
    // With right and top alignment, x = 100 - 40 = 60, and the second line starts at 0 + 16.
    EXPECT_EQ(text->GetLineRect(1), RectF(60, 16, 40, 16));

    // The empty text is one empty line of the empty string's measured size.
    const RCPtr<LFontText> empty = Text(u"", 50, 20);
    empty->SetAlignment(0.5f, 0.0f);
    ASSERT_EQ(empty->GetLineCount(), 1u);
    // x = (50 - 0) * 0.5 = 25.
    EXPECT_EQ(empty->GetLineRect(0), RectF(25, 0, 0, 0));
}

TEST_F(FontTextTest, SettersDropTheLayoutOnlyOnChange)
{
    const RCPtr<LFontText> text = Text(u"abc def", 30, 40, true);
    ASSERT_EQ(text->GetLineCount(), 2u);
    // The measure count is recorded so the later check can prove that setters given unchanged
    // values caused no new measuring.
    const int32_t measured = renderer->measureCalls;

    EXPECT_FALSE(text->SetText(u"abc def"));
    // A face name that differs only in letter case is treated as the same font, so SetFont reports
    // no change.
    EXPECT_FALSE(text->SetFont(LFont::Get(u"layoutface", 9.0f, 0))) << "an equal font keeps the layout";
    EXPECT_FALSE(text->SetWrap(true));
    EXPECT_FALSE(text->SetBoxSize(30, 40));
    EXPECT_TRUE(text->IsLaidOut());
    EXPECT_EQ(text->GetLineCount(), 2u);
    EXPECT_EQ(renderer->measureCalls, measured) << "nothing measured again";

    EXPECT_TRUE(text->SetAlignment(0.5f, 0.0f));
    // GetLines still returns the two lines after the alignment change, even though IsLaidOut is
    // now false.
    EXPECT_EQ(text->GetLines().GetCount(), 2u) << "an alignment change keeps the lines";
    EXPECT_FALSE(text->IsLaidOut());

    // At 100 pixels, "abc def" (70 pixels) fits on one line.
    EXPECT_TRUE(text->SetBoxSize(100, 40));
    EXPECT_EQ(text->GetLineCount(), 1u);
    EXPECT_TRUE(text->SetText(u"x"));
    EXPECT_TRUE(text->SetFont(LFont::Get(u"LayoutFace", 10.0f, 0)));
    EXPECT_TRUE(text->SetFont(nullptr));
    // Clearing the font is a change once; a second nullptr is not.
    EXPECT_FALSE(text->SetFont(nullptr));
    EXPECT_EQ(text->GetLineCount(), 0u) << "no font, no lines";
    EXPECT_EQ(text->GetTextBounds(), Orb::PointI(0, 0));
    EXPECT_EQ(text->MeasureWidth(), 0);
}

TEST_F(FontTextTest, MeasuresWithoutTouchingTheLayout)
{
    renderer->characterWidth = 10.25f;
    const RCPtr<LFontText> text = Text(u"ab\nabcd", 20, 20);
    EXPECT_EQ(text->MeasureWidth(), 41) << "widest paragraph 41.0 plus 0.99, truncated";
    // "abcd" is 4 * 10.25 = 41.0 pixels. Unwrapped, the width argument 5 plays no part, and the
    // height is two paragraphs of 16.
    EXPECT_EQ(text->MeasureHeight(5), 32) << "unwrapped: the paragraphs";
    text->SetWrap(true);
    const RCPtr<LFontText> words = Text(u"ab cd ef", 100, 20, true);
    // The 10.25 character width still applies. "ab cd" is 51.25 pixels and exceeds 30, so each
    // word gets its own line: 3 * 16 = 48.
    EXPECT_EQ(words->MeasureHeight(30), 48);
    EXPECT_FALSE(words->IsLaidOut());
    // GetLineCount lays the text out in its own 100-pixel box, where "ab cd ef" (82 pixels) is one
    // line.
    EXPECT_EQ(words->GetLineCount(), 1u);
}

TEST_F(FontTextTest, TheHeightOfManyTallLinesSaturates)
{
    renderer->lineHeight = 1 << 20;
    // 4096 newlines make 4096 lines, since the trailing newline adds none. 4096 * 2^20 = 2^32 does
    // not fit an int32, so the height must clamp to INT32_MAX in both wrap modes.
    const RCPtr<LFontText> text(new LFontText(Orb::WString(std::u16string(4096, u'\n').c_str()),
                                              LFont::Get(u"TallLineFace", 9.0f, 0)));
    EXPECT_EQ(text->MeasureHeight(100), INT32_MAX);
    text->SetWrap(true);
    EXPECT_EQ(text->MeasureHeight(100), INT32_MAX);
}

TEST(LFontTextWithoutRenderer, StaysStale)
{
    // This is a plain TEST with no fixture, so no measuring renderer exists yet and every query
    // comes back empty.
    const RCPtr<LFontText> text(new LFontText(u"abc def", LFont::Get(u"StaleFace", 9.0f, 0)));
    text->SetBoxSize(30, 20);
    text->SetWrap(true);
    EXPECT_EQ(text->GetLineCount(), 0u);
    EXPECT_EQ(text->MeasureWidth(), 0);
    EXPECT_EQ(text->MeasureHeight(30), 0);

    RCPtr<OrbTest::RecordingRenderer> renderer(new OrbTest::RecordingRenderer());
    OrbTest::ScopedMeasurementRenderer measuring(renderer);
    // Once a renderer is in scope the next query lays out. "abc def" in a 30-pixel box wraps into
    // two lines.
    EXPECT_EQ(text->GetLineCount(), 2u) << "laid out once a renderer is there";
}
