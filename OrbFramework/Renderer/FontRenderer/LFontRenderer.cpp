/*
 * Measures text by running it through the second processor in measure mode, then widening the
 * collected glyph bounds to the font's ascent and descent. A renderer without a second processor
 * measures from all-zero bounds.
 */
#include "OrbFramework/Renderer/FontRenderer/LFontRenderer.h"

#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <algorithm>

namespace Orb
{

RectT<float> LFontRenderer::MeasureText(const WString& text, const LFont& font)
{
    ProcessText(text, font, mSecondProcessor, 0, 0,
                LGlyphProcessor::kFontRendererOwn | LGlyphProcessor::kMeasure);
    const GlyphBounds bounds = GetGlyphBounds();
    // The font caches its metrics on first use; that does not change what it describes.
    LFont& measured = const_cast<LFont&>(font);
    const float ascent = float(measured.GetAscent());
    const float descent = float(measured.GetDescent());
    const float y = std::min(bounds.top, ascent);
    // Right is inclusive: left 0 and right 9 give a width of 10. With y growing downward, tops -12
    // and ascent -14 give y = -14, and bottom 3 and descent 4 give a height of 18.
    return RectT<float>(bounds.left, y, bounds.right + 1 - bounds.left, std::max(bounds.bottom, descent) - y);
}

GlyphBounds LFontRenderer::GetGlyphBounds() const
{
    return mSecondProcessor ? mSecondProcessor->GetBounds() : GlyphBounds{};
}

} // namespace Orb
