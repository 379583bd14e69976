// The GL renderer's glyph processor: per font an atlas (one 8-bit alpha image 512 pixels wide,
// shelf-packed with the glyph bitmaps and uploaded into a texture) and a table of the glyphs placed
// in it, so that a text costs one textured quad per glyph. It also measures: it accumulates the
// bounds of the glyphs it is given.
#pragma once

#include "OrbFramework/Renderer/FontRenderer/LGlyphProcessor.h"
#include "OrbFramework/Renderer/OpenGL/LGLTexture.h"
#include "OrbFramework/Utilities/Storage/HashedList.h"
#include "OrbFramework/Utilities/Storage/PurgableObjectCache.h"

#include <cstdint>

namespace Orb
{

class LGLGlyphRenderer : public LGlyphProcessor
{
public:
    static constexpr int32_t kAtlasWidth = 512;
    // The tallest atlas: the largest texture GL is asked for. A glyph that would need more rows (or
    // rows whose memory cannot be had), or is wider than a cell of the atlas can hold, is measured but
    // gets no cell and is not drawn.
    static constexpr int32_t kMaxAtlasHeight = 16384;
    static constexpr int32_t kFontCacheSize = 16;

    // How an atlas gets its new rows; by default the atlas's SetHeight, whose result tells whether the
    // memory for them could be had. Tests put in one that refuses.
    using AtlasGrower = int32_t (*)(LGlyphBitmap& atlas, int32_t rows);

    // (x, y, width, height); empty is all 0.
    struct DirtyRect
    {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    class LCachedFont : public LGLTexture
    {
    public:
        // The key of the glyph table: the character.
        static int32_t KeyOf(const SCachedGlyph& glyph) { return glyph.character; }
        static RCPtr<LCachedFont> Create(const ConstRCPtr<LFont>& font, AtlasGrower grow = nullptr);

        // Shelf packing: the cell's place is (pen x, row top) after the call. false when the atlas
        // would grow past its largest height or cannot get the rows.
        bool ReserveAtlasSpace(int32_t cellWidth, int32_t cellHeight);
        // Copies the bitmap to (x, y) of the atlas, cut to the atlas, and marks it dirty.
        void CopyGlyphBitmap(const LGlyphBitmap& bitmap, int32_t x, int32_t y);
        // Uploads the whole atlas when something is pending.
        void UploadAtlas();

        using GlyphTable = HashedList<SCachedGlyph, int32_t, &LCachedFont::KeyOf, 8, &GetBits<8, 0, int32_t>>;

        const ConstRCPtr<LFont>& GetFont() const { return mFont; }
        int32_t GetPenX() const { return mPenX; }
        void AdvancePen(int32_t by) { mPenX += by; }
        int32_t GetRowTop() const { return mRowTop; }
        int32_t GetRowHeight() const { return mRowHeight; }
        const RCPtr<LGlyphBitmap>& GetAtlas() const { return mAtlas; }
        const DirtyRect& GetDirtyRect() const { return mDirty; }
        GlyphTable& GetGlyphTable() { return mGlyphs; }

    private:
        LCachedFont(const ConstRCPtr<LFont>& font, AtlasGrower grow);

        AtlasGrower mGrow;
        ConstRCPtr<LFont> mFont;
        int32_t mPenX = 0;
        int32_t mRowTop = 0;
        int32_t mRowHeight = 0;
        RCPtr<LGlyphBitmap> mAtlas;
        DirtyRect mDirty;
        GlyphTable mGlyphs;
    };

    static RCPtr<LGLGlyphRenderer> Create(AtlasGrower grow = nullptr);

    void BeginFont(const ConstRCPtr<LFont>& font, int32_t flags) override;
    void EndFont() override;
    int32_t LookupGlyph(GlyphInfo& info) override;
    void RenderGlyph(const GlyphInfo& info) override;
    GlyphBounds GetBounds() const override { return mBounds; }

    // Places a new glyph's bitmap in the current font's atlas and records its place in the current glyph.
    void AddGlyphToAtlas(const RCPtr<LGlyphBitmap>& bitmap);

    const RCPtr<LCachedFont>& GetCurrentFont() const { return mCurrentFont; }
    const SCachedGlyph& GetCurrentGlyph() const { return mCurrentGlyph; }

    static int32_t FontKey(const int32_t& id) { return id; }
    using FontCache = PurgableObjectCache<LCachedFont, int32_t, int32_t, &LGLGlyphRenderer::FontKey, 8,
                                          &GetBits<8, 4, int32_t>>;

    // The fonts met so far with their atlases, for inspection.
    const FontCache& GetFontCache() const { return mFontCache; }

private:
    explicit LGLGlyphRenderer(AtlasGrower grow) : mGrowAtlas(grow) {}

    AtlasGrower mGrowAtlas;
    FontCache mFontCache{kFontCacheSize};
    RCPtr<LCachedFont> mCurrentFont;
    SCachedGlyph mCurrentGlyph;
    GlyphBounds mBounds;
    int32_t mFlags = 0;
};

} // namespace Orb
