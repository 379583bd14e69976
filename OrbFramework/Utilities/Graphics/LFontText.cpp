/*
 * Lays out a label in two cached stages. ComputeLines splits or word-wraps the text into mLines,
 * and ComputeRects places one rectangle per line from the box size, the alignment and the font
 * height. Text, font, wrap and box-size changes empty both stages, alignment empties only the
 * rectangles, and GetLineCount rebuilds whatever is empty. Stages that need the measuring renderer
 * or font stay empty without them, so a later query retries. MeasureHeight uses the static wrapper
 * without touching the cache.
 */
#include "OrbFramework/Utilities/Graphics/LFontText.h"

#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Renderer/MeasurementRendererSource.h"

#include <algorithm>

namespace Orb
{

namespace
{

// The measured width of a text, with a non-zero x folded in.
float MeasureWidthOf(LMeasurementRenderer& renderer, const LFont& font, const WString& text)
{
    const RectT<float> box = renderer.MeasureText(text, font);
    // Adding x counts any offset the renderer reports before the glyphs as part of the width.
    return box.width + box.x;
}

int32_t Length(const WString& text)
{
    return int32_t(text.GetLength());
}

// Index of the first character at or after start that is not a blank, tab or line break.
int32_t SkipBlanks(const WString& text, int32_t start)
{
    const char16_t* characters = text.GetData();
    const int32_t length = Length(text);
    while (start < length && (characters[start] == u' ' || characters[start] == u'\t' ||
                              characters[start] == u'\r' || characters[start] == u'\n'))
        ++start;
    return start;
}

} // namespace

LFontText::LFontText(const WString& text, const RCPtr<LFont>& font) : mText(text), mFont(font) {}

void LFontText::ClearLines()
{
    mLines.SetCount(0);
    mLineRects.SetCount(0);
}

bool LFontText::SetText(const WString& text)
{
    if (text.GetHandle() == mText.GetHandle() || text == mText)
        return false;
    mText = text;
    ClearLines();
    return true;
}

bool LFontText::SetFont(const RCPtr<LFont>& font)
{
    bool changed;
    // If exactly one of the two is null, that counts as a change, and two nulls are no change. The
    // new pointer is stored even when the fonts are equal, and the layout is kept.
    if (!font != !mFont)
        changed = true;
    else
        changed = font && *font != *mFont;
    if (changed)
        ClearLines();
    mFont = font;
    return changed;
}

bool LFontText::SetWrap(bool wrap)
{
    if (wrap == mWrap)
        return false;
    mWrap = wrap;
    ClearLines();
    return true;
}

bool LFontText::SetBoxSize(int32_t width, int32_t height)
{
    if (width == mBoxWidth && height == mBoxHeight)
        return false;
    mBoxWidth = width;
    mBoxHeight = height;
    ClearLines();
    return true;
}

bool LFontText::SetAlignment(float horizontal, float vertical)
{
    if (horizontal == mHorizontalAlignment && vertical == mVerticalAlignment)
        return false;
    mHorizontalAlignment = horizontal;
    mVerticalAlignment = vertical;
    mLineRects.SetCount(0);
    return true;
}

int32_t LFontText::GetFitCount(LMeasurementRenderer& renderer, const LFont& font, const WString& text,
                               int32_t width)
{
    const float limit = float(width);
    // The whole text must be strictly narrower than the width. The break search below accepts a
    // head exactly as wide as the width.
    if (MeasureWidthOf(renderer, font, text) < limit)
        return Length(text);
    WString candidate = text;
    int32_t answer;
    for (;;)
    {
        // Example: at a width that fits "aa bb" but not "aa bb cc", the last blank is at 5 and "aa
        // bb" fits, so 5 characters fit. A head that is too wide is searched again for an earlier
        // blank. A blank at index 0 is not a break.
        const int32_t space = candidate.ReverseFind(u' ');
        if (space >= 1)
        {
            const WString head = candidate.Left(space);
            if (MeasureWidthOf(renderer, font, head) > limit)
            {
                candidate = head;
                continue;
            }
            // A hyphen after the last blank offers a later break: for "aa bb-cc", if "aa bb-"
            // fits, 6 characters are taken rather than 5.
            const int32_t afterHyphen = candidate.ReverseFind(u'-') + 1;
            if (afterHyphen > space && MeasureWidthOf(renderer, font, candidate.Left(afterHyphen)) <= limit)
                answer = afterHyphen;
            else
                answer = space;
            break;
        }
        const int32_t allButLast = std::max(Length(candidate) - 1, 0);
        // Without a blank, the word breaks after a hyphen. The last character is skipped, since a
        // break there is the full, too-wide length.
        const int32_t hyphen = candidate.Left(allButLast).ReverseFind(u'-');
        if (hyphen < 0)
        {
            // A word without a hyphen is not broken: it stays whole and overflows.
            answer = Length(candidate);
            break;
        }
        const WString head = candidate.Left(hyphen + 1);
        if (MeasureWidthOf(renderer, font, head) <= limit)
        {
            answer = hyphen + 1;
            break;
        }
        candidate = head;
    }
    return answer < 1 ? Length(candidate) : answer;
}

void LFontText::WrapText(LMeasurementRenderer& renderer, const LFont& font, const WString& text,
                         int32_t width, StringArrayT<char16_t, char>& lines)
{
    // Each paragraph is wrapped on its own and always yields at least one line.
    const StringArrayT<char16_t, char> paragraphs = text.Split(GetLineSeparator());
    for (uint32_t p = 0; p < paragraphs.GetCount(); ++p)
    {
        WString rest = paragraphs.GetAt(p);
        const int32_t length = Length(rest);
        int32_t count = GetFitCount(renderer, font, rest, width);
        WString pending = count >= length ? rest : rest.Left(count);
        // consumed counts the paragraph's characters placed so far. In the example, blanks are
        // skipped to 6, "cc" fits, and consumed = 8 - 2 + 2 = 8, giving "aa bb" and "cc".
        int32_t consumed = count;
        while (consumed < length)
        {
            // Only blanks left: they end the paragraph (and its last line) here, rather than being wrapped
            // into lines of their own.
            const int32_t next = SkipBlanks(rest, count);
            if (next >= Length(rest))
                break;
            rest = rest.SubString(next);
            lines.Append(pending);
            count = GetFitCount(renderer, font, rest, width);
            pending = count >= Length(rest) ? rest : rest.Left(count);
            consumed = length - Length(rest) + count;
        }
        lines.Append(pending);
    }
}

bool LFontText::ComputeLines()
{
    // Lines that are present are current, since every setter that affects them empties them.
    if (mLines.GetCount() != 0)
        return true;
    mLineRects.SetCount(0);
    if (!mWrap)
    {
        mLines.Assign(mText.Split(GetLineSeparator()));
        return true;
    }
    const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
    // Returning false leaves mLines empty, so a later call retries.
    if (!renderer || !mFont)
        return false;
    WrapText(*renderer, *mFont, mText, mBoxWidth, mLines);
    return true;
}

bool LFontText::ComputeRects()
{
    if (mLineRects.GetCount() != 0)
        return true;
    const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
    if (!renderer || !mFont)
        return false;
    // An empty text still gets one empty line, so it has a rectangle one line high.
    if (mLines.GetCount() == 0)
        mLines.Append(WString());
    const float lineHeight = float(mFont->GetHeight());
    const uint32_t count = mLines.GetCount();
    // Example: box height 100, line height 20, three lines and alignment 0.5 give top 20 and lines
    // at y 20, 40 and 60. A 30-wide line in a 100-wide box at 0.5 starts at x 35.
    const float top = (float(mBoxHeight) - lineHeight * float(count)) * mVerticalAlignment;
    for (uint32_t i = 0; i < count; ++i)
    {
        RectT<float> box = renderer->MeasureText(mLines.GetAt(i), *mFont);
        const float width = box.width + box.x;
        mLineRects.Append(RectT<float>((float(mBoxWidth) - width) * mHorizontalAlignment,
                                       lineHeight * float(i) + top, width, box.height));
    }
    return true;
}

uint32_t LFontText::GetLineCount()
{
    if (!mFont)
        return 0;
    // If wrapping cannot run, ComputeLines has already emptied the rectangles, so 0 is returned.
    if (ComputeLines())
        ComputeRects();
    return mLineRects.GetCount();
}

RectT<float> LFontText::GetLineRect(uint32_t index)
{
    if (index >= GetLineCount())
        return RectT<float>();
    return mLineRects.GetAt(index);
}

PointT<int32_t> LFontText::GetTextBounds()
{
    const uint32_t count = GetLineCount();
    // Starting at 0 keeps the box origin inside: a line from x 5 to 40 gives width 40.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const RectT<float>& rect = mLineRects.GetAt(i);
        left = std::min(left, rect.x);
        top = std::min(top, rect.y);
        right = std::max(right, rect.x + rect.width);
        bottom = std::max(bottom, rect.y + rect.height);
    }
    return PointT<int32_t>(RoundToInt32(double(ClampToFloatCoordinate(double(right - left)))),
                           RoundToInt32(double(ClampToFloatCoordinate(double(bottom - top)))));
}

int32_t LFontText::MeasureWidth()
{
    const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
    if (!renderer || !mFont)
        return 0;
    const StringArrayT<char16_t, char> paragraphs = mText.Split(GetLineSeparator());
    float widest = 0.0f;
    for (uint32_t i = 0; i < paragraphs.GetCount(); ++i)
        widest = std::max(widest, MeasureWidthOf(*renderer, *mFont, paragraphs.GetAt(i)));
    // Adding 0.99 then truncating rounds fractions up: 12.3 gives 13, and 12.0 stays 12.
    return TruncateToInt32(double(widest + 0.99f));
}

int32_t LFontText::MeasureHeight(int32_t width)
{
    if (!mFont)
        return 0;
    uint32_t lines;
    // Wraps into a local array at the given width, so mLines keeps the box-width layout.
    if (mWrap)
    {
        const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
        if (!renderer)
            return 0;
        StringArrayT<char16_t, char> wrapped;
        WrapText(*renderer, *mFont, mText, width, wrapped);
        lines = wrapped.GetCount();
    }
    else
        lines = mText.Split(GetLineSeparator()).GetCount();
    // Saturated: a huge text of tall lines must not wrap around to a small or negative height.
    const int64_t height = int64_t(lines) * mFont->GetHeight();
    return int32_t(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
}

} // namespace Orb
