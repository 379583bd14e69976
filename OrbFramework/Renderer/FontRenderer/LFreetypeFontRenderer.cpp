#include "OrbFramework/Renderer/FontRenderer/LFreetypeFontRenderer.h"

#include "OrbFramework/Renderer/FontRenderer/LFontFileInfo.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Orb
{

namespace
{

// The FreeType library, its cache manager and the two caches, shared by every FreeType font renderer
// of the process and counted by them: the first renderer opens them (and builds the font file table),
// the last one closes them (and empties the table). UI thread only, like the renderers.
struct SharedFreeType
{
    int32_t users = 0;
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_CMapCache charMapCache = nullptr;
    FTC_ImageCache imageCache = nullptr;
    // The font file table's generation the cached faces belong to.
    uint32_t tableGeneration = 0;
};

SharedFreeType& GetSharedFreeType()
{
    static SharedFreeType* const shared = new SharedFreeType();
    return *shared;
}

// Face ids handed to the cache manager are the table's ids plus one: the manager treats its ids as
// pointers, and 0 is the first face of the table.
FTC_FaceID ToCacheFaceID(int32_t faceId)
{
    return reinterpret_cast<FTC_FaceID>(intptr_t(faceId) + 1);
}

FT_Error RequestFace(FTC_FaceID cacheFaceId, FT_Library library, FT_Pointer, FT_Face* face)
{
    const int32_t faceId = int32_t(reinterpret_cast<intptr_t>(cacheFaceId) - 1);
    const FontFileLocation location = LFontFileInfo::GetFileLocation(faceId);
    if (location.IsEmpty())
        return FT_Err_Cannot_Open_Resource;
    return FT_New_Face(library, location.path.ToUTF8().GetData(), location.faceIndex, face);
}

void AcquireFreeType()
{
    SharedFreeType& shared = GetSharedFreeType();
    if (shared.users++ > 0)
        return;
    LFontFileInfo::ScanFontFolder();
    shared.tableGeneration = LFontFileInfo::GetTableGeneration();
    if (FT_Init_FreeType(&shared.library) != 0)
    {
        shared.library = nullptr;
        return;
    }
    if (FTC_Manager_New(shared.library, 8, 16, 0x400000, &RequestFace, nullptr, &shared.manager) != 0)
    {
        shared.manager = nullptr;
        return;
    }
    if (FTC_CMapCache_New(shared.manager, &shared.charMapCache) == 0)
        FTC_ImageCache_New(shared.manager, &shared.imageCache);
}

void ReleaseFreeType()
{
    SharedFreeType& shared = GetSharedFreeType();
    if (shared.users == 0 || --shared.users > 0)
        return;
    if (shared.manager != nullptr)
        FTC_Manager_Done(shared.manager);
    if (shared.library != nullptr)
        FT_Done_FreeType(shared.library);
    shared = SharedFreeType{};
    LFontFileInfo::Clear();
}

// The size object of the font at 96 dpi, or null. May throw the font file table's lookup error.
FT_Size LookupSize(const LFont& font)
{
    SharedFreeType& shared = GetSharedFreeType();
    if (shared.manager == nullptr)
        return nullptr;
    // A rebuilt table may give the same face id to another file: forget the faces opened before.
    if (shared.tableGeneration != LFontFileInfo::GetTableGeneration())
    {
        FTC_Manager_Reset(shared.manager);
        shared.tableGeneration = LFontFileInfo::GetTableGeneration();
    }
    FTC_ScalerRec scaler{};
    scaler.face_id = ToCacheFaceID(LFontFileInfo::GetFileID(ConstRCPtr<LFont>(&font)));
    scaler.width = 0;
    scaler.height = FT_UInt(int32_t(font.GetSize() * 64));
    scaler.pixel = 0;
    scaler.x_res = LFreetypeFontRenderer::kDotsPerInch;
    scaler.y_res = LFreetypeFontRenderer::kDotsPerInch;
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(shared.manager, &scaler, &size) != 0)
        return nullptr;
    return size;
}

// The slot's bitmap as one byte of coverage per pixel, or null for a pixel mode we cannot read.
RCPtr<LGlyphBitmap> CopyGlyphBitmap(const FT_Bitmap& bitmap)
{
    const int32_t width = int32_t(bitmap.width);
    const int32_t rows = int32_t(bitmap.rows);
    RCPtr<LGlyphBitmap> pixels = LGlyphBitmap::Create(width, rows, width, nullptr);
    if (width == 0 || rows == 0)
        return pixels;
    const int32_t pitch = bitmap.pitch;
    const int32_t rowBytes = pitch < 0 ? -pitch : pitch;
    for (int32_t y = 0; y < rows; ++y)
    {
        // A negative pitch means the rows run bottom-up in memory.
        const unsigned char* source = pitch >= 0 ? bitmap.buffer + size_t(y) * size_t(rowBytes)
                                                 : bitmap.buffer + size_t(rows - 1 - y) * size_t(rowBytes);
        unsigned char* target = pixels->GetPixel(0, y);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        {
            for (int32_t x = 0; x < width; ++x)
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 0xFF : 0;
        }
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            std::memcpy(target, source, size_t(std::min(width, rowBytes)));
        else
            return nullptr;
    }
    return pixels;
}

} // namespace

LFreetypeFontRenderer::LFreetypeFontRenderer(const RCPtr<LGlyphProcessor>& firstProcessor,
                                             const RCPtr<LGlyphProcessor>& secondProcessor)
    : LFontRenderer(firstProcessor, secondProcessor)
{
    AcquireFreeType();
}

LFreetypeFontRenderer::~LFreetypeFontRenderer()
{
    ReleaseFreeType();
}

int32_t LFreetypeFontRenderer::GetLibraryUsers()
{
    return GetSharedFreeType().users;
}

bool LFreetypeFontRenderer::IsLibraryOpen()
{
    return GetSharedFreeType().manager != nullptr;
}

int32_t LFreetypeFontRenderer::GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent,
                                              int32_t& descent)
{
    FT_Size size = LookupSize(font);
    if (size == nullptr)
        return E_FAIL;
    ascent = -int32_t(size->metrics.ascender >> 6);
    descent = -int32_t(size->metrics.descender >> 6);
    height = std::max(int32_t(size->metrics.height >> 6), int32_t(96.0 * double(font.GetSize()) / 72.0));
    if (height < descent - ascent)
        height = descent - ascent;
    return S_OK;
}

int32_t LFreetypeFontRenderer::ProcessText(const WString& text, const LFont& font,
                                           const RCPtr<LGlyphProcessor>& processor, int32_t startTag, float,
                                           int32_t flags)
{
    FT_Size size = LookupSize(font);
    if (size == nullptr || !processor)
        return 0;
    FT_Face face = size->face;
    const bool kerning = FT_HAS_KERNING(face);
    const bool smallFont = font.GetSize() < 8.0f;
    processor->BeginFont(ConstRCPtr<LFont>(&font), flags);
    float penX = 0;
    float penY = 0;
    FT_UInt previous = 0;
    const uint32_t length = text.GetLength();
    const char16_t* units = text.GetData();
    for (uint32_t i = 0; i < length; ++i)
    {
        LGlyphProcessor::GlyphInfo info;
        info.tag = i == 0 ? startTag : int32_t(i);
        info.character = int32_t(units[i]);
        info.penX = penX;
        info.penY = penY;
        const int32_t need = processor->LookupGlyph(info);
        const FT_UInt index =
            need != 0 ? FT_Get_Char_Index(face, FT_ULong(units[i])) : FT_UInt(info.glyphIndex);
        if (index == 0)
            continue;
        FT_Glyph glyph = nullptr;
        if (need != 0)
        {
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Get_Glyph(face->glyph, &glyph) != 0)
                continue;
            info.glyphIndex = int32_t(index);
            info.advanceX = int32_t(face->glyph->advance.x);
            info.advanceY = int32_t(face->glyph->advance.y);
        }
        if ((need & (LGlyphProcessor::kNeedBox | LGlyphProcessor::kNeedBitmap)) != 0)
        {
            FT_BBox box{};
            FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
            info.boxLeft = int32_t(box.xMin);
            info.boxTop = -int32_t(box.yMax);
            info.boxRight = int32_t(box.xMax);
            info.boxBottom = -int32_t(box.yMin);
        }
        if ((need & LGlyphProcessor::kNeedBitmap) != 0)
        {
            const FT_Render_Mode first = smallFont ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
            const FT_Render_Mode second = smallFont ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
            if (FT_Render_Glyph(face->glyph, first) != 0 && FT_Render_Glyph(face->glyph, second) != 0)
            {
                FT_Done_Glyph(glyph);
                continue;
            }
            info.bitmap = CopyGlyphBitmap(face->glyph->bitmap);
            if (!info.bitmap)
            {
                FT_Done_Glyph(glyph);
                continue;
            }
            // The rendered bitmap can be a pixel off the outline's box (monochrome rendering): the box
            // is the bitmap's, so that the atlas quad shows exactly the pixels copied into the atlas.
            info.boxLeft = face->glyph->bitmap_left;
            info.boxTop = -face->glyph->bitmap_top;
            info.boxRight = info.boxLeft + info.bitmap->GetWidth();
            info.boxBottom = info.boxTop + info.bitmap->GetHeight();
        }
        if (kerning)
        {
            if (previous != 0)
            {
                FT_Vector delta{};
                FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta);
                penX += float(delta.x / 64);
                info.penX = penX;
            }
            else if (info.boxLeft < 0)
            {
                penX -= float(info.boxLeft);
                info.penX = penX;
            }
        }
        processor->RenderGlyph(info);
        if (glyph != nullptr)
            FT_Done_Glyph(glyph);
        penX += float(info.advanceX / 64);
        penY += float(info.advanceY / 64);
        previous = index;
    }
    processor->EndFont();
    return int32_t(length);
}

} // namespace Orb
