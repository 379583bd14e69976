// A render context of the raster renderer: the offscreen picture of the viewport's size that is drawn
// into and presented, and, for an offscreen context (the only kind that scrolls), the spare that holds
// the previous picture after a scroll. A window's context has no spare.
#pragma once

#include "OrbFramework/Renderer/Gdi/LGDIRendererOffscreenSurface.h"
#include "OrbFramework/Renderer/LRenderContextInfo.h"

namespace Orb
{

class LGDIRenderContextInfo : public LRenderContextInfo
{
public:
    LGDIRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window, int32_t offscreen);
    ~LGDIRenderContextInfo() override;

    // 4096 x 4096.
    PointT<int32_t> GetMaxSurfaceSize() const override;

    // Shows the dirty rectangles of the current picture in the window (last listed first), through the
    // presenter registered for the window; an offscreen context is not shown.
    void Present();
    // Makes the pictures again (transparent) when the viewport changed size, or when the dirty region
    // is exactly the whole viewport (a full repaint); returns whether they were made again.
    bool UpdateSurfaceSize();
    // Nothing without a spare.
    void SwapSurfaces();
    // The canvas of the current picture.
    Platform::Canvas& GetGraphics() const { return mCurrentSurface->GetCanvas(); }

    const RCPtr<LGDIRendererOffscreenSurface>& GetCurrentSurface() const { return mCurrentSurface; }
    // Null for a window's context.
    const RCPtr<LGDIRendererOffscreenSurface>& GetSpareSurface() const { return mSpareSurface; }

private:
    RCPtr<LGDIRendererOffscreenSurface> mCurrentSurface;
    RCPtr<LGDIRendererOffscreenSurface> mSpareSurface;
};

} // namespace Orb
