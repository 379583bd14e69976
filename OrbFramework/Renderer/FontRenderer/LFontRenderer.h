// A font renderer turns a string into positioned glyphs and hands each one to a glyph processor,
// which draws or measures it. The GL renderer measures and draws its text through one.
#pragma once

#include "OrbFramework/Renderer/FontRenderer/LGlyphProcessor.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LFont;

class LFontRenderer : public virtual LRefCountedObject
{
public:
    LFontRenderer(const RCPtr<LGlyphProcessor>& firstProcessor, const RCPtr<LGlyphProcessor>& secondProcessor)
        : mFirstProcessor(firstProcessor), mSecondProcessor(secondProcessor)
    {
    }

    // The text's box on one line: x = left of the glyphs, y = the higher of the glyph tops and the
    // font's ascent, width and height covering the glyphs and the descent.
    virtual RectT<float> MeasureText(const WString& text, const LFont& font);
    virtual int32_t GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent) = 0;
    // Hands the glyphs of the text to the processor (flags: LGlyphProcessor's); returns the number of
    // code units examined.
    virtual int32_t ProcessText(const WString& text, const LFont& font,
                                const RCPtr<LGlyphProcessor>& processor, int32_t startTag, float widthLimit,
                                int32_t flags) = 0;
    // The second processor's measured bounds; all zero without one.
    virtual GlyphBounds GetGlyphBounds() const;

    const RCPtr<LGlyphProcessor>& GetFirstProcessor() const { return mFirstProcessor; }
    const RCPtr<LGlyphProcessor>& GetSecondProcessor() const { return mSecondProcessor; }

protected:
    ~LFontRenderer() override = default;

private:
    RCPtr<LGlyphProcessor> mFirstProcessor;
    RCPtr<LGlyphProcessor> mSecondProcessor;
};

} // namespace Orb
