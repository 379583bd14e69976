#include "OrbFramework/Renderer/Gdi/LGDIRendererOffscreenSurface.h"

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
    // The canvas goes first: it draws into the image it was made for.
    mCanvas.reset();
    mImage = std::make_shared<Platform::ImageSurface>(std::max(width, 1), std::max(height, 1));
    mCanvas = std::make_unique<Platform::Canvas>(*mImage);
}

} // namespace Orb
