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

    // The canvas and the image, through either of which the picture may be drawn on: once either is
    // handed out, the next same-size Recreate clears the picture.
    Platform::Canvas& GetCanvas() const
    {
        mUntouched = false;
        return *mCanvas;
    }
    const std::shared_ptr<Platform::ImageSurface>& GetImage() const
    {
        mUntouched = false;
        mCanvas->PayOwedClear();
        return mImage;
    }
    // The picture to read (to show or compare it); handing it out changes nothing.
    std::shared_ptr<const Platform::ImageSurface> GetPicture() const
    {
        mCanvas->PayOwedClear();
        return mImage;
    }
    const void* GetWindow() const { return mWindow; }
    // Brings the picture's memory in at once, for a picture about to be drawn whole (a window's).
    void PrepareForDrawing();

private:
    const void* mWindow;
    std::shared_ptr<Platform::ImageSurface> mImage;
    std::unique_ptr<Platform::Canvas> mCanvas;
    // True while nothing can have drawn on the picture since it was made or cleared: it is still
    // transparent, and clearing it again would only write every pixel for nothing.
    mutable bool mUntouched = true;
};

} // namespace Orb
