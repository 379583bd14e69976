// What a font renderer hands, glyph by glyph, to whoever draws or measures the glyphs (the GL
// renderer's glyph atlas): the record of one glyph and the five operations of the exchange.
#pragma once

#include "OrbFramework/Renderer/FontRenderer/LPixelBuffer.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LFont;

// Left, top, right, bottom in pixels.
struct GlyphBounds
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

class LGlyphProcessor : public virtual LRefCountedObject
{
public:
    // Flags of BeginFont. kFontRendererOwn belongs to the font renderer; the processor ignores it.
    static constexpr int32_t kFontRendererOwn = 1;
    static constexpr int32_t kMeasure = 2;      // grow the bounds with each glyph
    static constexpr int32_t kUploadAtOnce = 4; // keep the atlas texture current
    static constexpr int32_t kDraw = 8;         // draw a textured quad per glyph
    // LookupGlyph: what the font renderer must supply for a glyph that is not cached.
    static constexpr int32_t kNeedIndexAndAdvance = 1;
    static constexpr int32_t kNeedBox = 2;
    static constexpr int32_t kNeedBitmap = 4;

    // What the font file says of a glyph: its bitmap box relative to its origin (pixels, top downwards
    // from the baseline, negative above it), its advances (26.6 fixed point) and its index. Wider than
    // the font files' own limits need, so that a very large glyph is never wrapped into a wrong place.
    struct GlyphMetrics
    {
        int32_t boxLeft = 0;
        int32_t boxTop = 0;
        int32_t boxRight = 0;
        int32_t boxBottom = 0;
        int32_t advanceX = 0;
        int32_t advanceY = 0;
        int32_t glyphIndex = 0;
    };

    // One glyph as the font renderer hands it over.
    struct GlyphInfo : GlyphMetrics
    {
        int32_t tag = 0;
        int32_t character = 0;
        float penX = 0;
        float penY = 0;
        RCPtr<LGlyphBitmap> bitmap;
    };

    // The entry of a font's glyph table; character 0 marks the empty record.
    struct SCachedGlyph : GlyphMetrics
    {
        int32_t character = 0;
        int32_t atlasX = 0; // top-left pixel of the glyph's bitmap in the atlas
        int32_t atlasY = 0;
        // Whether the glyph has a cell in the atlas (a glyph too large for one is measured but not drawn).
        bool placed = false;

        int32_t GetUniqueID() const { return character; }
    };

    virtual void BeginFont(const ConstRCPtr<LFont>& font, int32_t flags) = 0;
    virtual void EndFont() = 0;
    // 0 when the cached glyph was copied into the info, else the kNeed... bits of what is missing.
    virtual int32_t LookupGlyph(GlyphInfo& info) = 0;
    virtual void RenderGlyph(const GlyphInfo& info) = 0;
    virtual GlyphBounds GetBounds() const = 0;
};

} // namespace Orb
