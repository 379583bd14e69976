// The label text of a look with what it takes to draw it: font, text box, alignment and the word-wrap
// switch, and the layout computed on demand (lines, one rectangle per line) and dropped whenever an
// input changes. Measuring goes through the measuring renderer; without one the layout stays stale.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"
#include "OrbFramework/Utilities/Storage/StringArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LMeasurementRenderer;

class LFontText : public virtual LRefCountedObject
{
public:
    LFontText() = default;
    LFontText(const WString& text, const RCPtr<LFont>& font);

    // Each returns true when the value changed and the layout was dropped.
    bool SetText(const WString& text);
    bool SetFont(const RCPtr<LFont>& font);
    bool SetWrap(bool wrap);
    // A new size drops the lines; a new alignment only the rectangles.
    bool SetBoxSize(int32_t width, int32_t height);
    bool SetAlignment(float horizontal, float vertical);

    // Lays out what is missing and returns the number of lines.
    uint32_t GetLineCount();
    // All zeros at or past the count.
    RectT<float> GetLineRect(uint32_t index);
    // The line texts, index for index with the rectangles (valid after GetLineCount).
    const StringArrayT<char16_t, char>& GetLines() const { return mLines; }
    // The smallest size holding the box origin and every line rectangle.
    PointT<int32_t> GetTextBounds();
    // The widest paragraph, unwrapped, plus 0.99 and truncated.
    int32_t MeasureWidth();
    // Lines the text would take at that width, times the line height; the stored layout stays.
    int32_t MeasureHeight(int32_t width);

    // The number of leading characters of text that fit on one line of the width.
    static int32_t GetFitCount(LMeasurementRenderer& renderer, const LFont& font, const WString& text,
                               int32_t width);
    // The paragraphs of text word-wrapped to the width, appended to lines.
    static void WrapText(LMeasurementRenderer& renderer, const LFont& font, const WString& text,
                         int32_t width, StringArrayT<char16_t, char>& lines);

    const WString& GetText() const { return mText; }
    const RCPtr<LFont>& GetFont() const { return mFont; }
    bool GetWrap() const { return mWrap; }
    int32_t GetBoxWidth() const { return mBoxWidth; }
    int32_t GetBoxHeight() const { return mBoxHeight; }
    float GetHorizontalAlignment() const { return mHorizontalAlignment; }
    float GetVerticalAlignment() const { return mVerticalAlignment; }
    bool IsLaidOut() const { return mLines.GetCount() != 0 && mLineRects.GetCount() != 0; }

private:
    void ClearLines();
    bool ComputeLines();
    bool ComputeRects();

    WString mText;
    RCPtr<LFont> mFont;
    float mHorizontalAlignment = 0.0f;
    float mVerticalAlignment = 0.0f;
    bool mWrap = false;
    int32_t mBoxWidth = 0;
    int32_t mBoxHeight = 0;
    StringArrayT<char16_t, char> mLines;
    ArrayBuffer<RectT<float>> mLineRects;
};

} // namespace Orb
