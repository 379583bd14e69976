/*
 * Caches glyphs per font in an 8-bit alpha atlas and draws them as textured quads. BeginFont picks
 * or creates the font's LCachedFont by its unique ID. For each glyph, LookupGlyph must run before
 * RenderGlyph because both share mCurrentGlyph: on a miss it asks for index, box and bitmap, and
 * RenderGlyph then packs the bitmap into the atlas with a one-pixel border and stores it in the
 * glyph table. Atlas changes reach GL only through UploadAtlas with a current context, called at
 * once under kUploadAtOnce. kDraw draws quads and kMeasure accumulates bounds.
 */
#include "OrbFramework/Renderer/OpenGL/LGLGlyphRenderer.h"

#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"
#include "OrbFramework/Renderer/OpenGL/GLPixelImage.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace Orb
{

namespace
{
// This is the default grower when none is given: it resizes the atlas bitmap, and a negative
// result counts as failure.
int32_t SetAtlasHeight(LGlyphBitmap& atlas, int32_t rows)
{
    return atlas.SetHeight(rows);
}
} // namespace

RCPtr<LGLGlyphRenderer::LCachedFont> LGLGlyphRenderer::LCachedFont::Create(const ConstRCPtr<LFont>& font,
                                                                           AtlasGrower grow)
{
    return RCPtr<LCachedFont>(new LCachedFont(font, grow));
}

LGLGlyphRenderer::LCachedFont::LCachedFont(const ConstRCPtr<LFont>& font, AtlasGrower grow)
    : mGrow(grow != nullptr ? grow : &SetAtlasHeight), mFont(font)
{
    // The first row is at least as high as the font size, and the atlas exists from the start.
    ReserveAtlasSpace(0, font ? int32_t(font->GetSize()) : 0);
}

bool LGLGlyphRenderer::LCachedFont::ReserveAtlasSpace(int32_t cellWidth, int32_t cellHeight)
{
    // Shelf packing: a row is as high as its tallest cell, and the pen moves right until a cell
    // would reach the atlas width.
    if (cellHeight > mRowHeight)
        mRowHeight = cellHeight;
    // Because of >=, a cell ending exactly at the width also wraps, and the new row starts below
    // the old row's full height.
    if (mPenX + cellWidth >= kAtlasWidth)
    {
        mPenX = 0;
        mRowTop += mRowHeight;
        mRowHeight = cellHeight;
    }
    if (!mAtlas)
        mAtlas =
            LGlyphBitmap::Create(kAtlasWidth, std::min(mRowHeight, kMaxAtlasHeight), kAtlasWidth, nullptr);
    const int32_t needed = mRowTop + cellHeight;
    if (needed > kMaxAtlasHeight)
        return false;
    if (needed >= mAtlas->GetHeight())
    {
        // Grows to a power of two, so needed 40 gives 64; the loop covers NearestPowerOfTwo's
        // 16384 cap.
        int32_t height = NearestPowerOfTwo(needed);
        while (height < needed)
            height *= 2;
        // Rows whose memory cannot be had are a limit as the largest height is: the glyph gets no cell,
        // rather than a place in rows the atlas does not have, drawn from whatever lies beyond it.
        if (mGrow(*mAtlas, height) < 0)
            return false;
        // After growth the atlas is marked dirty, so the next UploadAtlas sends it.
        mDirty = DirtyRect{0, 0, float(kAtlasWidth), float(height)};
    }
    return true;
}

void LGLGlyphRenderer::LCachedFont::CopyGlyphBitmap(const LGlyphBitmap& bitmap, int32_t x, int32_t y)
{
    const int32_t width = bitmap.GetWidth();
    const int32_t height = bitmap.GetHeight();
    if (height <= 0)
        return;
    // Never past the atlas row, whatever the glyph claims.
    const int32_t columns = std::min(width, kAtlasWidth - x);
    // Stops at the first row for which either the atlas or the bitmap gives no pixel pointer.
    for (int32_t i = 0; i < height && columns > 0; ++i)
    {
        unsigned char* target = mAtlas ? mAtlas->GetPixel(x, y + i) : nullptr;
        const unsigned char* source = bitmap.GetPixel(0, i);
        if (target == nullptr || source == nullptr)
            break;
        std::memcpy(target, source, size_t(columns));
    }
    // The dirty box grows to include the glyph and its one-pixel border: an 8 x 10 glyph at (11,
    // 1) covers x 10 to 20 and y 0 to 12.
    const float left = std::min(mDirty.x, float(x - 1));
    const float top = std::min(mDirty.y, float(y - 1));
    const float right = std::max(mDirty.x + mDirty.width, float(x - 1 + width + 2));
    const float bottom = std::max(mDirty.y + mDirty.height, float(y - 1 + height + 2));
    mDirty = DirtyRect{left, top, right - left, bottom - top};
}

void LGLGlyphRenderer::LCachedFont::UploadAtlas()
{
    // Without a GL context the changes stay pending for the next drawing pass.
    if (mDirty.width <= FLT_EPSILON || mDirty.height <= FLT_EPSILON || !mAtlas || !HasCurrentGLContext())
        return;
    GLPixelImage image;
    // The whole atlas goes up each time, one byte per pixel with the atlas width as stride,
    // whatever part of it is dirty.
    image.Set(mAtlas->GetData(), kAtlasWidth, 1, kAtlasWidth, mAtlas->GetHeight(), GL_ALPHA,
              GL_UNSIGNED_BYTE);
    Upload(image, GL_ALPHA, kNearest, 1.0f);
    mDirty = DirtyRect{};
}

RCPtr<LGLGlyphRenderer> LGLGlyphRenderer::Create(AtlasGrower grow)
{
    return RCPtr<LGLGlyphRenderer>(new LGLGlyphRenderer(grow));
}

void LGLGlyphRenderer::BeginFont(const ConstRCPtr<LFont>& font, int32_t flags)
{
    mFlags = flags;
    // Bounds restart here, so kMeasure results cover only the glyphs rendered since this call.
    mBounds = GlyphBounds{};
    if (!font)
    {
        mCurrentFont = nullptr;
        return;
    }
    // There is one LCachedFont per font unique ID, kept across BeginFont calls, so the atlas and
    // the glyph table persist.
    RCPtr<LCachedFont>& slot = mFontCache.Lookup(font->GetUniqueID(), false);
    if (!slot)
        slot = LCachedFont::Create(font, mGrowAtlas);
    mCurrentFont = slot;
    if ((flags & kUploadAtOnce) != 0)
        mCurrentFont->UploadAtlas();
}

void LGLGlyphRenderer::EndFont()
{
    mCurrentFont = nullptr;
}

int32_t LGLGlyphRenderer::LookupGlyph(GlyphInfo& info)
{
    if (!mCurrentFont)
        return 0;
    SCachedGlyph empty;
    mCurrentGlyph = mCurrentFont->GetGlyphTable().Find(info.character, empty);
    // A zero character in the result marks a miss, which requests everything RenderGlyph needs to
    // cache the glyph.
    if (mCurrentGlyph.character == 0)
        return kNeedIndexAndAdvance | kNeedBox | kNeedBitmap;
    // On a hit the cached metrics are copied back into info.
    static_cast<GlyphMetrics&>(info) = mCurrentGlyph;
    return 0;
}

void LGLGlyphRenderer::AddGlyphToAtlas(const RCPtr<LGlyphBitmap>& bitmap)
{
    // A new glyph without a bitmap has no ink: an empty cell.
    const int32_t width = bitmap ? bitmap->GetWidth() : 0;
    const int32_t height = bitmap ? bitmap->GetHeight() : 0;
    mCurrentGlyph.placed = false;
    // Each cell includes a one-pixel border on every side; a glyph that is too large for the
    // atlas, or is refused space, stays unplaced.
    if (width + 2 > kAtlasWidth || height + 2 > kMaxAtlasHeight ||
        !mCurrentFont->ReserveAtlasSpace(width + 2, height + 2))
        return;
    // The glyph sits inside its cell, one pixel in from the pen and from the row top.
    mCurrentGlyph.atlasX = mCurrentFont->GetPenX() + 1;
    mCurrentGlyph.atlasY = mCurrentFont->GetRowTop() + 1;
    mCurrentGlyph.placed = true;
    if (bitmap)
        mCurrentFont->CopyGlyphBitmap(*bitmap, mCurrentGlyph.atlasX, mCurrentGlyph.atlasY);
    mCurrentFont->AdvancePen(width + 2);
    if ((mFlags & kUploadAtOnce) != 0)
        mCurrentFont->UploadAtlas();
}

void LGLGlyphRenderer::RenderGlyph(const GlyphInfo& info)
{
    if (!mCurrentFont)
        return;
    // This relies on LookupGlyph having just set mCurrentGlyph for this character. A miss is
    // cached here even when unplaced, so it is not packed again.
    if (mCurrentGlyph.character == 0)
    {
        mCurrentGlyph = SCachedGlyph{};
        mCurrentGlyph.character = info.character;
        static_cast<GlyphMetrics&>(mCurrentGlyph) = info;
        AddGlyphToAtlas(info.bitmap);
        mCurrentFont->GetGlyphTable().InsertOrReplace(mCurrentGlyph);
    }
    if ((mFlags & (kMeasure | kDraw)) == 0)
        return;
    const float left = float(mCurrentGlyph.boxLeft);
    const float top = float(mCurrentGlyph.boxTop);
    const float right = float(mCurrentGlyph.boxRight);
    const float bottom = float(mCurrentGlyph.boxBottom);
    if ((mFlags & kDraw) != 0 && mCurrentGlyph.placed)
    {
        const float ax = float(mCurrentGlyph.atlasX);
        const float ay = float(mCurrentGlyph.atlasY);
        // The font caches its metrics on first use; that does not change what it describes.
        const float ascent = float(const_cast<LFont*>(mCurrentFont->GetFont().Get())->GetAscent());
        const GLQuadRect source{ax, ay, ax + (right - left), ay + (bottom - top)};
        // The destination is the glyph box moved by the pen, with y shifted by the ascent plus the
        // pen y: box top -8, ascent -10 and pen y 0 give y 2.
        const GLQuadRect destination{left + info.penX, top - (ascent + info.penY), right + info.penX,
                                     bottom - (ascent + info.penY)};
        mCurrentFont->Draw(source, destination);
    }
    if ((mFlags & kMeasure) != 0)
    {
        const float x = info.penX;
        const float y = float(info.boxTop) + info.penY;
        // advanceX is shifted right 6 bits, which drops its fractional part: 640 gives 10 pixels.
        const float width = float(info.advanceX >> 6);
        const float height = float(info.boxBottom - info.boxTop);
        // The bounds only grow; each measured glyph adds its pen position, its advance and its box
        // height.
        mBounds.left = std::min(mBounds.left, x);
        mBounds.top = std::min(mBounds.top, y);
        mBounds.right = std::max(mBounds.right, x + width);
        mBounds.bottom = std::max(mBounds.bottom, y + height);
    }
}

} // namespace Orb
