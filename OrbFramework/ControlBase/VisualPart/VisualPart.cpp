/*
 * Holds one skin part. The constructor fixes the part's size from the bitmap. When a colorizer
 * applies, it also replaces the bitmap with a colourised copy. After that, Draw and the integer
 * GetColorAtPoint see either a bitmap or no bitmap with a colorizer, which must be solid for the
 * pixel lookup. The float GetColorAtPoint maps a point of the drawn size back into the part's own
 * pixels by resize type, then calls the integer overload. SetDescriptor and
 * ReleaseInternalReferences tie the part to the descriptor that caches it, counting that cache as
 * one internal reference. Two free helpers build parts: one cuts a rectangle out of a shared
 * sheet, the other makes a part from a colorizer alone.
 */
#include "OrbFramework/ControlBase/VisualPart/VisualPart.h"

#include "OrbFramework/Renderer/Renderer.h"

#include <cmath>

namespace Orb
{

LVisualPart::LVisualPart(const WString& name, const RCPtr<LBitmap>& bitmap, int32_t resizeType,
                         const RCPtr<LColorizer>& colorizer, const PointT<int32_t>& size,
                         float alphaModulation, const RCPtr<LBitmap>& mask)
    : mName(name), mBitmap(bitmap), mWidth(size.x), mHeight(size.y), mResizeType(resizeType),
      mColorizer(colorizer), mAlphaModulation(alphaModulation), mMask(mask)
{
    // A bitmap overrides the passed size, so the size argument only counts for parts built without
    // one, as CreateColorizerVisualPart does.
    if (mBitmap)
    {
        mWidth = mBitmap->GetWidth();
        mHeight = mBitmap->GetHeight();
    }
    // Only a solid colorizer with neither bitmap nor mask stays a flat fill, drawn later by
    // FillRect. Every other colorizer combination is baked into a bitmap once, here, at the size
    // just settled: for example 16x16 for a 16x16 bitmap. Drawing and hit testing then read pixels
    // and do no tinting of their own.
    if (mColorizer && (mBitmap || mMask || mColorizer->GetKind() != LColorizer::kSolid))
        mBitmap = LBitmap::CreateColorizedCopy(mColorizer, mAlphaModulation, PointT<int32_t>(mWidth, mHeight),
                                               mBitmap, mMask);
}

LVisualPart::~LVisualPart() = default;

RCPtr<LVisualPart> LVisualPart::Create(const WString& name, const RCPtr<LBitmap>& bitmap, int32_t resizeType,
                                       const RCPtr<LColorizer>& colorizer, float alphaModulation,
                                       const RCPtr<LBitmap>& mask)
{
    // Unlike the constructor, this factory requires a bitmap. The size it passes is the bitmap's
    // own, which the constructor would read anyway.
    if (!bitmap)
        return nullptr;
    return RCPtr<LVisualPart>(new LVisualPart(name, bitmap, resizeType, colorizer,
                                              PointT<int32_t>(bitmap->GetWidth(), bitmap->GetHeight()),
                                              alphaModulation, mask));
}

void LVisualPart::SetDescriptor(LVisualPartDescriptor* descriptor)
{
    // Setting the same descriptor again must not bump the internal count a second time.
    if (descriptor == mDescriptor)
        return;
    // Only the changes from none to some and from some to none touch the count. Moving from one
    // descriptor to another keeps the single reference already counted.
    if (mDescriptor == nullptr)
        AddInternalReferences(1);
    else if (descriptor == nullptr)
        AddInternalReferences(-1);
    mDescriptor = descriptor;
}

void LVisualPart::DetachDescriptor()
{
    SetDescriptor(nullptr);
}

int32_t LVisualPart::ReleaseInternalReferences()
{
    // Returns 1 when there is no internal reference to give up and 0 otherwise.
    if (GetInternalReferenceCount() <= 0)
        return 1;
    if (mDescriptor != nullptr)
    {
        // The pointer is kept before DetachDescriptor clears mDescriptor, so the descriptor can
        // still be told to drop its cache. By then it finds the part already unlinked.
        LVisualPartDescriptor* descriptor = mDescriptor;
        DetachDescriptor();
        // Releases the descriptor's cached reference; the caller's still holds this part.
        descriptor->ClearCachedVisualPart();
    }
    return 0;
}

int32_t LVisualPart::Draw(LRenderer& renderer, const PointT<float>& size)
{
    // The float size is turned into whole pixels once. The bitmap and the fill both use this
    // integer rectangle at the origin.
    const PointT<int32_t> whole = size.ToInt();
    if (mBitmap)
    {
        // A tile narrower (or lower) than a pixel has nothing to repeat.
        if (mResizeType == kResizeTile && (mBitmap->GetWidth() < 1 || mBitmap->GetHeight() < 1))
            return 0;
        // For bitmap parts the renderer applies the resize type itself.
        renderer.DrawBitmap(mBitmap, RectT<int32_t>(0, 0, whole.x, whole.y), mResizeType);
        return 0;
    }
    // A part with neither bitmap nor colorizer has nothing to paint and is treated as an error.
    if (!mColorizer)
        ORB_THROW_RUNTIME_ERROR();
    RGBAColor color = mColorizer->GetColor();
    color.alpha *= mAlphaModulation;
    // The test is written as a negation so that a NaN alpha is skipped along with zero or negative
    // alpha.
    if (!(color.alpha > 0.0f))
        return 0;
    RectT<int32_t> rect(0, 0, whole.x, whole.y);
    // A centred fill keeps the part's own size; every other resize type fills the whole target.
    // With a 100x40 target and a 20x10 part, the rectangle is (40, 15, 20, 10). The difference is
    // taken in 64 bits so it cannot overflow, and a target smaller than the part gives a negative
    // offset.
    if (mResizeType == kResizeCenter)
        rect = RectT<int32_t>(int32_t((int64_t(whole.x) - mWidth) / 2),
                              int32_t((int64_t(whole.y) - mHeight) / 2), mWidth, mHeight);
    renderer.FillRect(rect, color, true);
    return 0;
}

uint32_t LVisualPart::GetColorAtPoint(const PointT<int32_t>& point) const
{
    // The bounds are the part's own size, so this overload answers for the part at its natural
    // size.
    if (point.x < 0 || point.x >= mWidth || point.y < 0 || point.y >= mHeight)
        return kNoColorAtPoint;
    // Pixels come from the possibly colourised bitmap, so tint, mask and alpha modulation are
    // already in them.
    if (mBitmap)
        return mBitmap->GetPixel(point.x, point.y).ToARGB();
    if (!mColorizer)
        ORB_THROW_RUNTIME_ERROR();
    // Without a bitmap, only a solid colorizer has a single colour to report; a gradient or any
    // other kind throws.
    if (mColorizer->GetKind() == LColorizer::kLinearGradient)
        ORB_THROW_RUNTIME_ERROR();
    if (mColorizer->GetKind() != LColorizer::kSolid)
        ORB_THROW_RUNTIME_ERROR();
    RGBAColor color = mColorizer->GetColor();
    color.alpha *= mAlphaModulation;
    return color.ToARGB();
}

uint32_t LVisualPart::GetColorAtPoint(const PointT<float>& point, const PointT<float>& targetSize) const
{
    const float width = float(mWidth);
    const float height = float(mHeight);
    // A target within this tolerance of the part's size counts as unscaled. It goes straight to
    // the integer lookup, skipping the resize mapping.
    constexpr float kSameSize = 1.1920929e-6f;
    if (std::fabs(targetSize.x - width) < kSameSize && std::fabs(targetSize.y - height) < kSameSize)
        return GetColorAtPoint(point.ToInt());
    // Outside the drawn area there is no colour, whatever the resize type.
    if (point.x < 0 || point.x >= targetSize.x || point.y < 0 || point.y >= targetSize.y)
        return kNoColorAtPoint;
    switch (mResizeType)
    {
    case kResizeTile:
    {
        // The part size and the point are both rounded to whole pixels, then the point is wrapped.
        // With a 10-wide tile, x = 23.6 rounds to 24 and reads column 4.
        const int32_t tileWidth = TruncateToInt32(width + 0.5f);
        const int32_t tileHeight = TruncateToInt32(height + 0.5f);
        // A tile that rounds to nothing repeats nothing.
        if (tileWidth <= 0 || tileHeight <= 0)
            return kNoColorAtPoint;
        return GetColorAtPoint(PointT<int32_t>(TruncateToInt32(point.x + 0.5f) % tileWidth,
                                               TruncateToInt32(point.y + 0.5f) % tileHeight));
    }
    case kResizeCenter:
        // The part sits centred in the target. With a 100-wide target and a 20-wide part, target x
        // = 45 reads part x = 5. Points in the margins fall outside the part and give
        // kNoColorAtPoint.
        return GetColorAtPoint(
            PointT<float>(point.x - (targetSize.x - width) * 0.5f, point.y - (targetSize.y - height) * 0.5f)
                .ToInt());
    case kResizeStretch:
    {
        // u and v are source pixels per target pixel.
        const float u = width / targetSize.x;
        const float v = height / targetSize.y;
        // When the part is enlarged or kept the same size, each target pixel maps to one source
        // pixel. With a 10-wide part stretched to 40, target x = 30 reads source x = 7 (0.25 * 30
        // = 7.5, truncated).
        if (targetSize.x >= width && targetSize.y >= height)
            return GetColorAtPoint(
                PointT<int32_t>(TruncateToInt32(u * point.x), TruncateToInt32(v * point.y)));
        // Shrunk: the first opaque pixel of the source area under the target pixel, column by column.
        PointT<float> corner(u * point.x, v * point.y);
        corner.SnapToPixels();
        // Each target pixel covers at least one source pixel, u by v of them. With a 40-wide part
        // shrunk to 10, u = 4, so one target pixel scans four source columns.
        RectT<float> area(corner.x, corner.y, u < 1.0f ? 1.0f : u, v < 1.0f ? 1.0f : v);
        area.SnapToPixels();
        const RectT<int32_t> pixels = area;
        uint32_t color = kNoColorAtPoint;
        // The counters are 64-bit so x + width cannot overflow. If no pixel has a nonzero alpha
        // byte, the last colour read (alpha 0) is returned, or kNoColorAtPoint if the area held no
        // pixel.
        for (int64_t x = pixels.x; x < int64_t(pixels.x) + pixels.width; ++x)
            for (int64_t y = pixels.y; y < int64_t(pixels.y) + pixels.height; ++y)
            {
                color = GetColorAtPoint(PointT<int32_t>(int32_t(x), int32_t(y)));
                if ((color >> 24) != 0)
                    return color;
            }
        return color;
    }
    default:
        // Any other resize type has no mapping and throws.
        ORB_THROW_RUNTIME_ERROR();
    }
}

RCPtr<LBitmap> LoadSubBitmap(const ImageSource& source)
{
    // An empty path means no image, not an error.
    if (source.path.IsEmpty())
        return nullptr;
    const RCPtr<LBitmap> sheet = LBitmap::LoadShared(source.path);
    if (!sheet)
        return nullptr;
    // Only the cut-out rectangle is handed back; the loaded sheet itself is not returned.
    return sheet->CreateSubBitmap(source.x, source.y, source.width, source.height);
}

RCPtr<LVisualPart> CreateColorizerVisualPart(const WString& name, const RCPtr<LColorizer>& colorizer,
                                             const PointT<int32_t>& size, int32_t resizeType,
                                             float alphaModulation, const RCPtr<LBitmap>& mask)
{
    // The bitmap passed is null, so the given size is kept. A mask or a non-solid colorizer makes
    // the constructor bake a bitmap of that size.
    if (!colorizer)
        return nullptr;
    return RCPtr<LVisualPart>(
        new LVisualPart(name, nullptr, resizeType, colorizer, size, alphaModulation, mask));
}

} // namespace Orb
