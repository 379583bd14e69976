// One offscreen picture of a render context: an image of the context's size and the canvas that
// draws into it. A context keeps two, the one drawn into and the previous picture kept for scrolling.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/ImageSurface.h"

#include <cstdint>
#include <memory>

namespace Orb
{

class LGDIRendererOffscreenSurface : public virtual LRefCountedObject
{
public:
    // A transparent surface of the size (sizes of 0 or less become 1) for the window (may be null).
    LGDIRendererOffscreenSurface(const void* window, int32_t width, int32_t height);

    // A new transparent picture of the size; the translation and clip start afresh.
    void Recreate(int32_t width, int32_t height);
    // (width, height) of the picture.
    PointT<int32_t> GetSize() const { return PointT<int32_t>(GetWidth(), GetHeight()); }
    int32_t GetWidth() const { return mImage->GetWidth(); }
    int32_t GetHeight() const { return mImage->GetHeight(); }

    Platform::Canvas& GetCanvas() const { return *mCanvas; }
    const std::shared_ptr<Platform::ImageSurface>& GetImage() const { return mImage; }
    const void* GetWindow() const { return mWindow; }

private:
    const void* mWindow;
    std::shared_ptr<Platform::ImageSurface> mImage;
    std::unique_ptr<Platform::Canvas> mCanvas;
};

} // namespace Orb
