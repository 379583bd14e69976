#include "OrbFramework/Renderer/Gdi/LGDIRendererOffscreenSurface.h"

#include "Platform/Kernel/MemoryPrefault.h"

#include <algorithm>

namespace Orb
{

LGDIRendererOffscreenSurface::LGDIRendererOffscreenSurface(const void* window, int32_t width, int32_t height)
    : mWindow(window)
{
    Recreate(width, height);
}

void LGDIRendererOffscreenSurface::Recreate(int32_t width, int32_t height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (mImage && mImage->GetWidth() == width && mImage->GetHeight() == height)
    {
        // The same size: clearing the pixels and the canvas state gives the same fresh surface
        // without taking new memory on every full repaint. A picture nothing drew on since it was
        // made (a window's first frame) is transparent already. The clear waits for the first drawing,
        // which may replace every pixel anyway (an opaque background over the whole window).
        if (!mUntouched)
            mCanvas->OweClear();
        mCanvas->ResetState();
        mUntouched = true;
        return;
    }
    // The canvas goes first: it draws into the image it was made for.
    mCanvas.reset();
    mImage = std::make_shared<Platform::ImageSurface>(width, height);
    mCanvas = std::make_unique<Platform::Canvas>(*mImage);
    mUntouched = true;
}

void LGDIRendererOffscreenSurface::PrepareForDrawing()
{
    Platform::PrefaultForWriting(const_cast<uint32_t*>(mImage->GetPremultipliedRow(0)),
                                 size_t(mImage->GetStrideInPixels()) * sizeof(uint32_t) *
                                     size_t(mImage->GetHeight()));
}

} // namespace Orb
