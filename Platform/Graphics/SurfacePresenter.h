// Shows rectangles of a finished picture in a window. The renderer draws into an image of its own and
// hands the dirty rectangles here; the window side (a real window or an image in memory) composites
// them onto what it shows. Presenters are registered per window handle, so that the renderer, which
// knows only the handle, finds the presenter that the window layer made for it.
#pragma once

#include "Platform/Graphics/ImageSurface.h"

#include <memory>
#include <span>

namespace Platform
{

class SurfacePresenter
{
public:
    virtual ~SurfacePresenter() = default;

    // Composites the rectangles of the picture (source over, in the order given, clipped to the
    // picture and the window) and shows them. The presenter may keep the picture to show it again
    // when the window is exposed.
    virtual void Present(const std::shared_ptr<const ImageSurface>& picture,
                         std::span<const PixelRect> rects) = 0;
};

// The presenter of a window handle; null when none is registered. The table is built on first use
// and never destroyed (it stands below every window in the global order).
std::shared_ptr<SurfacePresenter> FindPresenter(const void* window);
// Registers (or, with null, removes) the presenter of a window handle.
void RegisterPresenter(const void* window, std::shared_ptr<SurfacePresenter> presenter);

} // namespace Platform
