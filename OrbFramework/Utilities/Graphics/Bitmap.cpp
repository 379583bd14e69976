/*
 * Loads PNG images, shares them by key, and makes views and tinted copies of them. A root bitmap
 * owns an ArgbImage; a sub-bitmap owns none and reads its root's sheet through mParent, offset by
 * its own mArea. LoadShared keeps one root per key in a map that is never freed, and that map
 * holds a reference counted as internal; ReleaseInternalReferences removes the entry and drops
 * that reference. Colourising either tints an area of a sheet in place or builds a new filled
 * bitmap.
 */
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/Utilities/Graphics/EmbeddedResource.h"
#include "OrbFramework/Utilities/Graphics/LBitmapData.h"
#include "Platform/Graphics/PngDecoder.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace Orb
{

namespace
{

// The shared-bitmap map ("bitmap cache index"), first of the render layer's globals: built on first use
// and never destroyed, so a bitmap released from a static object at exit still finds it. Each entry
// holds a counted reference that the bitmap counts as internal, so it never keeps a bitmap alive.
std::map<WString, LBitmap*>& SharedBitmaps()
{
    static auto* map = new std::map<WString, LBitmap*>();
    return *map;
}

// The rectangle clamped to the sheet; an area outside it becomes empty at the clamped corner.
RectT<int32_t> ClampToSheet(const RectT<int32_t>& area, const Platform::ArgbImage* sheet)
{
    const int32_t sheetWidth = sheet != nullptr ? sheet->GetWidth() : 0;
    const int32_t sheetHeight = sheet != nullptr ? sheet->GetHeight() : 0;
    const int64_t left = std::clamp<int64_t>(area.x, 0, sheetWidth);
    const int64_t top = std::clamp<int64_t>(area.y, 0, sheetHeight);
    // For a sheet 100 wide, x 90 and width 30 give left 90 and right 100, so width 10; x -10 and
    // width 5 give left 0 and right 0. Because right is clamped to at least left, the width is
    // never negative.
    const int64_t right = std::clamp<int64_t>(int64_t(area.x) + area.width, left, sheetWidth);
    const int64_t bottom = std::clamp<int64_t>(int64_t(area.y) + area.height, top, sheetHeight);
    return RectT<int32_t>(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
}

std::unique_ptr<Platform::ArgbImage> LoadPixels(const WString& name)
{
    auto image = std::make_unique<Platform::ArgbImage>();
    Platform::PngDecodeResult result;
    if (IsResourcePath(name))
    {
        const std::span<const uint8_t> bytes = FindEmbeddedResource("GDIPLUS", name);
        // A resource that cannot be found yields null without attempting a decode.
        if (bytes.empty())
            return nullptr;
        result = Platform::DecodePng(bytes, *image);
    }
    else
        result = Platform::DecodePngFile(name.ToUTF8().GetData(), *image);
    // A failed decode or an empty image both give null, so the constructors leave mPixels null and
    // mArea zero.
    if (!result.ok || image->IsEmpty())
        return nullptr;
    return image;
}

} // namespace

LBitmap::LBitmap() = default;

LBitmap::LBitmap(const WString& name, const WString& cacheKey) : mName(name), mCacheKey(cacheKey)
{
    mPixels = LoadPixels(name);
    if (mPixels)
        mArea = RectT<int32_t>(0, 0, mPixels->GetWidth(), mPixels->GetHeight());
}

LBitmap::LBitmap(std::unique_ptr<Platform::ArgbImage> pixels) : mPixels(std::move(pixels))
{
    if (mPixels)
        mArea = RectT<int32_t>(0, 0, mPixels->GetWidth(), mPixels->GetHeight());
}

LBitmap::~LBitmap() = default;

WString LBitmap::GetSharedKey(const WString& name)
{
    // Upper-casing makes resource names match whatever their case.
    if (IsResourcePath(name))
        return name.ToUpper();
    // File names are case-sensitive here: the canonical path as it is, so "a.png" and "A.png" stay two
    // images while two spellings of one file share it.
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(name.ToUTF8().GetData(), error);
    // When the path cannot be resolved, the name as given becomes the key.
    if (error)
        return name;
    return WString(canonical.string().c_str());
}

uint32_t LBitmap::GetSharedCount()
{
    return uint32_t(SharedBitmaps().size());
}

RCPtr<LBitmap> LBitmap::LoadShared(const WString& name)
{
    const WString key = GetSharedKey(name);
    auto& map = SharedBitmaps();
    const auto found = map.find(key);
    if (found != map.end())
        return RCPtr<LBitmap>(found->second);
    RCPtr<LBitmap> bitmap(new LBitmap(name, key));
    if (!bitmap->HasPixels())
        return nullptr;
    map.emplace(key, bitmap.Get());
    // The map stores a raw pointer; this AddRef is its reference, and it is marked internal so
    // that it does not count as an outside user.
    bitmap->AddRef();
    bitmap->AddInternalReferences(1);
    return bitmap;
}

int32_t LBitmap::ReleaseInternalReferences()
{
    // Only bitmaps built from a name have one, so sub-bitmaps and bitmaps built from pixels skip
    // the map.
    if (!mName.IsEmpty())
    {
        auto& map = SharedBitmaps();
        const auto found = map.find(mCacheKey);
        // Checking the pointer keeps a bitmap from erasing an entry that another bitmap filed
        // under the same key.
        if (found != map.end() && found->second == this)
        {
            // Emptying the name makes a second call skip the map.
            mName.Empty();
            map.erase(found);
            AddInternalReferences(-1);
            // The map's own reference; the caller's keeps the bitmap alive until its release ends.
            Release();
        }
    }
    // S_OK only when no internal references remain and the caller's is the last one.
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

Platform::ArgbImage* LBitmap::GetPixelImage() const
{
    // A sub-bitmap's parent is always a root, so the walk takes at most one step.
    for (const LBitmap* at = this; at != nullptr; at = at->mParent.Get())
        if (at->mPixels)
            return at->mPixels.get();
    return nullptr;
}

RCPtr<LBitmap> LBitmap::CreateSubBitmap(int32_t x, int32_t y, int32_t width, int32_t height)
{
    RCPtr<LBitmap> sub(new LBitmap());
    // A sub-bitmap of a sub-bitmap points straight at the root.
    sub->mParent = mParent ? mParent : RCPtr<LBitmap>(this);
    RectT<int32_t> area = mArea;
    if (width > 0 && height > 0)
        area = RectT<int32_t>(int32_t(int64_t(x) + mArea.x), int32_t(int64_t(y) + mArea.y), width, height);
    // The area is clamped to the sheet, not to this bitmap's area.
    sub->mArea = ClampToSheet(area, GetPixelImage());
    return sub;
}

uint32_t LBitmap::GetPixelARGB(int32_t x, int32_t y) const
{
    const Platform::ArgbImage* sheet = GetPixelImage();
    if (sheet == nullptr)
        return 0;
    // The area's origin is added in 64 bits before narrowing back to 32.
    return sheet->GetPixel(int32_t(int64_t(x) + mArea.x), int32_t(int64_t(y) + mArea.y));
}

RGBAColor LBitmap::GetPixel(int32_t x, int32_t y) const
{
    const uint32_t argb = GetPixelARGB(x, y);
    // Each byte divided by 255.
    return RGBAColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
}

RCPtr<LBitmap> LBitmap::CloneArea() const
{
    const Platform::ArgbImage* sheet = GetPixelImage();
    if (sheet == nullptr)
        return RCPtr<LBitmap>(new LBitmap());
    auto copy =
        std::make_unique<Platform::ArgbImage>(sheet->CopyArea(mArea.x, mArea.y, mArea.width, mArea.height));
    if (copy->IsEmpty())
        return RCPtr<LBitmap>(new LBitmap());
    return RCPtr<LBitmap>(new LBitmap(std::move(copy)));
}

RCPtr<LBitmapData> LBitmap::GetBitmapData()
{
    if (mParent)
        return mParent->GetBitmapData();
    if (!mPixels)
        return nullptr;
    return RCPtr<LBitmapData>(new LBitmapData(RCPtr<LBitmap>(this), kBitmapLockRead));
}

void LBitmap::ApplyColorizer(const RCPtr<LBitmap>& bitmap, const RCPtr<LColorizer>& colorizer,
                             float alphaModulation)
{
    if (!bitmap || !colorizer)
        ORB_THROW_RUNTIME_ERROR();
    if (!colorizer->IsEffectivelySolid())
    {
        // For a colorizer that is not solid, this reaches CreateGradientFilledBitmap, which throws
        // the domain error.
        CreateColorizedBitmap(colorizer, alphaModulation,
                              PointT<int32_t>(bitmap->GetWidth(), bitmap->GetHeight()));
        return;
    }
    Platform::ArgbImage* sheet = bitmap->GetPixelImage();
    // Pixels that cannot be reached are left alone; only the area's part of the sheet is touched.
    if (sheet == nullptr)
        return;
    const RectT<int32_t> area = ClampToSheet(bitmap->GetArea(), sheet);
    const RGBAColor& tint = colorizer->GetColor();
    // Each colour byte becomes byte × (1 - c) + tint × c. For byte 200, a tint red of 1, alpha 0.5
    // and modulation 1, that is 100 + 127.5, plus 0.5 for rounding, giving 228.
    const float c = tint.alpha * alphaModulation;
    const float keep = 1.0f - c;
    const float tintRed = tint.red * c;
    const float tintGreen = tint.green * c;
    const float tintBlue = tint.blue * c;
    auto blend = [keep](uint32_t byte, float tinted) -> uint32_t
    {
        const float value = (float(byte) / 255.0f * keep + tinted) * 255.0f + 0.5f;
        // A byte: colours or modulations outside 0..1 must not wrap around (NaN gives 0).
        return uint32_t(std::min(std::max(0.0f, value), 255.0f));
    };
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        uint32_t* row = sheet->GetRow(y);
        for (int32_t x = area.x; x < area.x + area.width; ++x)
        {
            const uint32_t pixel = row[x];
            // The alpha byte is kept as it was.
            row[x] = (pixel & 0xFF000000u) | blend((pixel >> 16) & 0xFF, tintRed) << 16 |
                     blend((pixel >> 8) & 0xFF, tintGreen) << 8 | blend(pixel & 0xFF, tintBlue);
        }
    }
    // The sheet is marked changed once, after all the rows have been written.
    sheet->MarkChanged();
}

void LBitmap::ApplyColorizer(const RCPtr<LBitmap>&, const RCPtr<LColorizer>&, float, const RCPtr<LBitmap>&)
{
    ORB_THROW_DOMAIN_ERROR();
}

RCPtr<LBitmap> LBitmap::CreateColorizedBitmap(const RCPtr<LColorizer>& colorizer, float alphaModulation,
                                              const PointT<int32_t>& size)
{
    if (size.x <= 0 || size.y <= 0)
        ORB_THROW_RUNTIME_ERROR();
    if (colorizer && !colorizer->IsEffectivelySolid())
    {
        RCPtr<LBitmap> gradient;
        CreateGradientFilledBitmap(size, *colorizer, colorizer->GetKind() == LColorizer::kRadialGradient,
                                   gradient);
        return gradient;
    }
    RGBAColor color = colorizer ? colorizer->GetColor() : RGBAColor();
    // The fill colour's alpha is scaled by the modulation; a null colorizer uses a
    // default-constructed RGBAColor.
    color.alpha *= alphaModulation;
    return CreateFilledBitmap(size, color);
}

RCPtr<LBitmap> LBitmap::CreateFilledBitmap(const PointT<int32_t>& size, const RGBAColor& color)
{
    if (size.x <= 0 || size.y <= 0)
        ORB_THROW_RUNTIME_ERROR();
    return RCPtr<LBitmap>(new LBitmap(std::make_unique<Platform::ArgbImage>(size.x, size.y, color.ToARGB())));
}

void LBitmap::CreateGradientFilledBitmap(const PointT<int32_t>&, const LColorizer&, bool,
                                         RCPtr<LBitmap>& result)
{
    // The caller's pointer is cleared before the throw, so it never keeps an earlier bitmap.
    result = nullptr;
    ORB_THROW_DOMAIN_ERROR();
}

RCPtr<LBitmap> LBitmap::CreateColorizedCopy(const RCPtr<LColorizer>& colorizer, float alphaModulation,
                                            const PointT<int32_t>& size, const RCPtr<LBitmap>& bitmap,
                                            const RCPtr<LBitmap>& mask)
{
    if (bitmap && mask)
    {
        const RCPtr<LBitmap> copy = bitmap->CloneArea();
        // With both a bitmap and a mask, the copy is made and then the mask overload throws the
        // domain error.
        ApplyColorizer(copy, colorizer, alphaModulation, mask);
        return copy;
    }
    if (mask || bitmap)
    {
        // A copy: the shared sheet the part is cut from must stay as it is.
        const RCPtr<LBitmap> copy = (mask ? mask : bitmap)->CloneArea();
        ApplyColorizer(copy, colorizer, alphaModulation);
        return copy;
    }
    // With neither, the result is a new bitmap of the given size.
    return CreateColorizedBitmap(colorizer, alphaModulation, size);
}

} // namespace Orb
