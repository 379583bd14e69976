// The skin's description of a part: an image rectangle of a sheet, or a colour of a given size, with
// its resize type, optional tint and mask. It builds its visual part on first use and keeps it.
#pragma once

#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LVisualPart;

// A path and the rectangle cut from the image it names; an empty path is no image.
struct ImageSource
{
    WString path;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class LVisualPartDescriptor : public virtual LRefCountedObject
{
public:
    LVisualPartDescriptor();
    ~LVisualPartDescriptor() override;

    // An image part, or null when the image path is empty; its size is the image rectangle's.
    static RCPtr<LVisualPartDescriptor> CreateImagePart(const WString& name, const ImageSource& image,
                                                        int32_t resizeType,
                                                        const RCPtr<LColorizer>& colorizer,
                                                        float alphaModulation, const ImageSource& mask);
    // A colour part of the size, or null when there is no colorizer.
    static RCPtr<LVisualPartDescriptor> CreateColorPart(const WString& name,
                                                        const RCPtr<LColorizer>& colorizer,
                                                        const PointT<int32_t>& size, int32_t resizeType,
                                                        float alphaModulation, const ImageSource& mask);

    // The visual part, built on the first call and cached; null when it cannot be built (an image
    // that does not load, or neither image nor colorizer).
    const RCPtr<LVisualPart>& GetVisualPart();
    // Drops the cached part (the part calls it when its last outside reference goes).
    void ClearCachedVisualPart();

    WString mName;
    ImageSource mImage;
    PointT<int32_t> mSize;
    int32_t mResizeType = 0;
    RCPtr<LColorizer> mColorizer;
    float mAlphaModulation = 1.0f;
    ImageSource mMask;
    RCPtr<LVisualPart> mVisualPart;
};

} // namespace Orb
