/*
 * Builds part descriptors from either an image rectangle or a colorizer, and turns each lazily
 * into one cached visual part. GetVisualPart loads the mask and then the image, or makes a
 * colorizer part instead. It then links the part back with SetDescriptor. The destructor undoes
 * that link with DetachDescriptor, and ClearCachedVisualPart drops the cache so the next call
 * rebuilds.
 */
#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"

#include "OrbFramework/ControlBase/VisualPart/VisualPart.h"

namespace Orb
{

LVisualPartDescriptor::LVisualPartDescriptor() = default;

LVisualPartDescriptor::~LVisualPartDescriptor()
{
    // Unlinks the cached part so it no longer points back at this descriptor once the descriptor
    // is gone.
    if (mVisualPart)
        mVisualPart->DetachDescriptor();
}

RCPtr<LVisualPartDescriptor>
LVisualPartDescriptor::CreateImagePart(const WString& name, const ImageSource& image, int32_t resizeType,
                                       const RCPtr<LColorizer>& colorizer, float alphaModulation,
                                       const ImageSource& mask)
{
    // An empty path yields null instead of a descriptor; the natural size is the cut rectangle's.
    if (image.path.IsEmpty())
        return nullptr;
    RCPtr<LVisualPartDescriptor> descriptor(new LVisualPartDescriptor());
    descriptor->mName = name;
    descriptor->mImage = image;
    descriptor->mSize = PointT<int32_t>(image.width, image.height);
    descriptor->mResizeType = resizeType;
    descriptor->mColorizer = colorizer;
    descriptor->mAlphaModulation = alphaModulation;
    descriptor->mMask = mask;
    return descriptor;
}

RCPtr<LVisualPartDescriptor> LVisualPartDescriptor::CreateColorPart(const WString& name,
                                                                    const RCPtr<LColorizer>& colorizer,
                                                                    const PointT<int32_t>& size,
                                                                    int32_t resizeType, float alphaModulation,
                                                                    const ImageSource& mask)
{
    // Without a colorizer, null is returned; the empty image path sends GetVisualPart down the
    // colorizer route.
    if (!colorizer)
        return nullptr;
    RCPtr<LVisualPartDescriptor> descriptor(new LVisualPartDescriptor());
    descriptor->mName = name;
    descriptor->mSize = size;
    descriptor->mResizeType = resizeType;
    descriptor->mColorizer = colorizer;
    descriptor->mAlphaModulation = alphaModulation;
    descriptor->mMask = mask;
    return descriptor;
}

const RCPtr<LVisualPart>& LVisualPartDescriptor::GetVisualPart()
{
    if (mVisualPart)
        return mVisualPart;
    // The mask is loaded on both routes.
    const RCPtr<LBitmap> mask = LoadSubBitmap(mMask);
    // Built straight into the cache: a passing extra reference would, when released, count as the last
    // outside one and drop the cache again.
    if (!mImage.path.IsEmpty())
        mVisualPart = LVisualPart::Create(mName, LoadSubBitmap(mImage), mResizeType, mColorizer,
                                          mAlphaModulation, mask);
    else
        mVisualPart =
            CreateColorizerVisualPart(mName, mColorizer, mSize, mResizeType, mAlphaModulation, mask);
    // A failed build leaves the cache null, so a later call tries again.
    if (mVisualPart)
        mVisualPart->SetDescriptor(this);
    return mVisualPart;
}

void LVisualPartDescriptor::ClearCachedVisualPart()
{
    mVisualPart = nullptr;
}

} // namespace Orb
