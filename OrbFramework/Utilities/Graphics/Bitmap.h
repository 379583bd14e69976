// The system's image: pixels decoded from a PNG file or an embedded "GDIPLUS" resource, or a
// rectangular view into another bitmap's pixels. Skin sheets are loaded once per name and shared
// (LoadShared); visual parts are sub-bitmaps of them, and tinted parts are colourised copies.
#pragma once

#include "OrbFramework/Renderer/RGBAColor.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Graphics/ArgbImage.h"

#include <cstdint>
#include <memory>

namespace Orb
{

class LBitmapData;
class LColorizer;

class LBitmap : public virtual LRefCountedObject
{
public:
    // No pixels, zero area.
    LBitmap();
    // Loads the pixels: "::NAME" is an embedded "GDIPLUS" resource (upper-cased, '.' and ' ' made '_'),
    // anything else a file path. A failure leaves no pixels and a zero area; nothing is thrown.
    LBitmap(const WString& name, const WString& cacheKey);
    ~LBitmap() override;

    // The one shared bitmap of the name, or null when it cannot be loaded. Resource names are keyed
    // upper-cased; files by their canonical path as it is (file names are case-sensitive here).
    static RCPtr<LBitmap> LoadShared(const WString& name);
    // The key LoadShared files a name under.
    static WString GetSharedKey(const WString& name);
    // The number of bitmaps the shared map holds now.
    static uint32_t GetSharedCount();

    // A view of the rectangle (relative to this bitmap's area, clamped to the pixel sheet) whose parent
    // is the root bitmap; a width or height of 0 or less means the whole area. No pixels are copied.
    RCPtr<LBitmap> CreateSubBitmap(int32_t x, int32_t y, int32_t width, int32_t height);
    // The pixels this bitmap shows: its own, or its root's; null after a failed load.
    Platform::ArgbImage* GetPixelImage() const;
    // The cache key of the pixels a bitmap shows (its sheet's address, pointer-wide): sub-bitmaps of one
    // sheet share it; 0 without pixels.
    static uintptr_t GetHandle(const LBitmap& bitmap)
    {
        return reinterpret_cast<uintptr_t>(bitmap.GetPixelImage());
    }
    // The pixel at (x, y) of the area; all channels 0 outside the pixel sheet.
    RGBAColor GetPixel(int32_t x, int32_t y) const;
    uint32_t GetPixelARGB(int32_t x, int32_t y) const;
    // A new bitmap with its own copy of the area's pixels.
    RCPtr<LBitmap> CloneArea() const;
    // The pixels locked for direct access (the root's when this is a sub-bitmap); null without pixels.
    RCPtr<LBitmapData> GetBitmapData();

    // Tints the bitmap's area in place towards the colorizer's colour (see the source).
    static void ApplyColorizer(const RCPtr<LBitmap>& bitmap, const RCPtr<LColorizer>& colorizer,
                               float alphaModulation);
    // Not available: throws the domain error.
    static void ApplyColorizer(const RCPtr<LBitmap>& bitmap, const RCPtr<LColorizer>& colorizer,
                               float alphaModulation, const RCPtr<LBitmap>& mask);
    static RCPtr<LBitmap> CreateColorizedBitmap(const RCPtr<LColorizer>& colorizer, float alphaModulation,
                                                const PointT<int32_t>& size);
    static RCPtr<LBitmap> CreateFilledBitmap(const PointT<int32_t>& size, const RGBAColor& color);
    // Not available: result becomes null and the domain error is thrown.
    static void CreateGradientFilledBitmap(const PointT<int32_t>& size, const LColorizer& geometry,
                                           bool radial, RCPtr<LBitmap>& result);
    // The colourised bitmap of a visual part: a tinted copy of the bitmap or the mask, or a filled one.
    static RCPtr<LBitmap> CreateColorizedCopy(const RCPtr<LColorizer>& colorizer, float alphaModulation,
                                              const PointT<int32_t>& size, const RCPtr<LBitmap>& bitmap,
                                              const RCPtr<LBitmap>& mask);

    const RectT<int32_t>& GetArea() const { return mArea; }
    int32_t GetWidth() const { return mArea.width; }
    int32_t GetHeight() const { return mArea.height; }
    bool HasPixels() const { return GetPixelImage() != nullptr; }
    const RCPtr<LBitmap>& GetParent() const { return mParent; }
    const WString& GetName() const { return mName; }
    const WString& GetCacheKey() const { return mCacheKey; }

    // Drops the shared map's entry when the last outside reference goes.
    int32_t ReleaseInternalReferences() override;

private:
    LBitmap(std::unique_ptr<Platform::ArgbImage> pixels);

    RectT<int32_t> mArea;
    RCPtr<LBitmap> mParent;
    WString mName;
    WString mCacheKey;
    std::unique_ptr<Platform::ArgbImage> mPixels;
};

} // namespace Orb
