// What code that only measures text (fonts, text layout) needs of a renderer. Every renderer is one.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LFont;

class LMeasurementRenderer : public virtual LRefCountedObject
{
public:
    // Line height, ascent (negative: upwards from the baseline) and descent of the font, in pixels.
    virtual int32_t GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent) = 0;
    // The box of the text on one line: x 0, y the ascent, the text's width, the line height. An empty
    // text gives all zeros.
    virtual RectT<float> MeasureText(const WString& text, const LFont& font) = 0;
};

} // namespace Orb
