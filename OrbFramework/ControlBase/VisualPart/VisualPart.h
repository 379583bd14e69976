// The smallest drawable piece of a skin: a rectangle of a skin sheet (optionally tinted) or a flat
// colour, drawn stretched, tiled or centred into a size; also asked for the colour under the pointer.
#pragma once

#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LRenderer;

// "Nothing here": transparent white.
inline constexpr uint32_t kNoColorAtPoint = 0x00FFFFFF;

class LVisualPart : public virtual LRefCountedObject
{
public:
    // With a bitmap the size is the bitmap's. A colorizer with a bitmap, a mask, or a gradient colorizer
    // makes the bitmap a colourised copy (LBitmap::CreateColorizedCopy).
    LVisualPart(const WString& name, const RCPtr<LBitmap>& bitmap, int32_t resizeType,
                const RCPtr<LColorizer>& colorizer, const PointT<int32_t>& size, float alphaModulation,
                const RCPtr<LBitmap>& mask);
    ~LVisualPart() override;

    // Null when the bitmap is null.
    static RCPtr<LVisualPart> Create(const WString& name, const RCPtr<LBitmap>& bitmap, int32_t resizeType,
                                     const RCPtr<LColorizer>& colorizer, float alphaModulation,
                                     const RCPtr<LBitmap>& mask);

    // Records the descriptor that caches this part; the descriptor's reference counts as internal. The
    // link back is not a reference (the descriptor owns its cached part), so the pair forms no cycle.
    void SetDescriptor(LVisualPartDescriptor* descriptor);
    // The descriptor is going away: forget it and its internal reference.
    void DetachDescriptor();

    // Paints into (0, 0, size) of the current coordinates. Returns 0.
    virtual int32_t Draw(LRenderer& renderer, const PointT<float>& size);
    // The packed colour at a point of the part, kNoColorAtPoint outside it.
    uint32_t GetColorAtPoint(const PointT<int32_t>& point) const;
    // The colour at a point of the part drawn at the target size, through its resize type.
    uint32_t GetColorAtPoint(const PointT<float>& point, const PointT<float>& targetSize) const;

    const WString& GetName() const { return mName; }
    const RCPtr<LBitmap>& GetBitmap() const { return mBitmap; }
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    int32_t GetResizeType() const { return mResizeType; }
    const RCPtr<LColorizer>& GetColorizer() const { return mColorizer; }
    float GetAlphaModulation() const { return mAlphaModulation; }
    const RCPtr<LBitmap>& GetMask() const { return mMask; }
    LVisualPartDescriptor* GetDescriptor() const { return mDescriptor; }

    // Clears the descriptor's cached reference when only it remains.
    int32_t ReleaseInternalReferences() override;

private:
    WString mName;
    RCPtr<LBitmap> mBitmap;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mResizeType = 0;
    RCPtr<LColorizer> mColorizer;
    float mAlphaModulation = 1.0f;
    RCPtr<LBitmap> mMask;
    LVisualPartDescriptor* mDescriptor = nullptr;
};

// The shared bitmap of the path cut to the rectangle; null when the path is empty or does not load.
RCPtr<LBitmap> LoadSubBitmap(const ImageSource& source);
// A part without bitmap that fills its size with the colorizer; null without a colorizer.
RCPtr<LVisualPart> CreateColorizerVisualPart(const WString& name, const RCPtr<LColorizer>& colorizer,
                                             const PointT<int32_t>& size, int32_t resizeType,
                                             float alphaModulation, const RCPtr<LBitmap>& mask);

} // namespace Orb
