// A glyph processor that caches nothing and keeps every glyph it is handed, bitmap included.
#pragma once

#include "OrbFramework/Renderer/FontRenderer/LGlyphProcessor.h"

#include <vector>

namespace OrbTest
{

// Collects the glyphs the font renderer passes it. BeginFont clears the list and keeps the flags.
// LookupGlyph returns the index-and-advance, box and bitmap flags for each glyph. RenderGlyph
// appends a copy of each glyph's info, which tests read back through GetGlyphs and GetFlags.
class RecordingGlyphProcessor : public Orb::LGlyphProcessor
{
public:
    static Orb::RCPtr<RecordingGlyphProcessor> Create()
    {
        return Orb::RCPtr<RecordingGlyphProcessor>(new RecordingGlyphProcessor());
    }

    void BeginFont(const Orb::ConstRCPtr<Orb::LFont>&, int32_t flags) override
    {
        mFlags = flags;
        mGlyphs.clear();
    }
    void EndFont() override {}
    int32_t LookupGlyph(GlyphInfo&) override { return kNeedIndexAndAdvance | kNeedBox | kNeedBitmap; }
    void RenderGlyph(const GlyphInfo& info) override { mGlyphs.push_back(info); }
    Orb::GlyphBounds GetBounds() const override { return {}; }

    const std::vector<GlyphInfo>& GetGlyphs() const { return mGlyphs; }
    int32_t GetFlags() const { return mFlags; }

private:
    std::vector<GlyphInfo> mGlyphs;
    int32_t mFlags = 0;
};

} // namespace OrbTest
