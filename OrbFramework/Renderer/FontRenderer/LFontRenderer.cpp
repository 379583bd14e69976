#include "OrbFramework/Renderer/FontRenderer/LFontRenderer.h"

#include "OrbFramework/Renderer/FontRenderer/LFontStub_p.h"

#include <algorithm>

namespace Orb
{

RectT<float> LFontRenderer::MeasureText(const WString& text, const ConstRCPtr<LFont>& font)
{
    ProcessText(text, font, mSecondProcessor, 0, 0,
                LGlyphProcessor::kFontRendererOwn | LGlyphProcessor::kMeasure);
    const GlyphBounds bounds = GetGlyphBounds();
    const float ascent = font ? float(font->GetAscent()) : 0.0f;
    const float descent = font ? float(font->GetDescent()) : 0.0f;
    const float y = std::min(bounds.top, ascent);
    return RectT<float>(bounds.left, y, bounds.right + 1 - bounds.left, std::max(bounds.bottom, descent) - y);
}

GlyphBounds LFontRenderer::GetGlyphBounds() const
{
    return mSecondProcessor ? mSecondProcessor->GetBounds() : GlyphBounds{};
}

} // namespace Orb
