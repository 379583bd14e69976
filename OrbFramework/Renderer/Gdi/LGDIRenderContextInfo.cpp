#include "OrbFramework/Renderer/Gdi/LGDIRenderContextInfo.h"

#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"
#include "Platform/Graphics/SurfacePresenter.h"

#include <utility>
#include <vector>

namespace Orb
{

LGDIRenderContextInfo::LGDIRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window,
                                             int32_t offscreen)
    : LRenderContextInfo(viewport, window, offscreen),
      mCurrentSurface(new LGDIRendererOffscreenSurface(window, viewport.width, viewport.height))
{
    // Only an offscreen context scrolls: a window's context keeps a single picture.
    if (IsOffscreen())
        mSpareSurface = RCPtr<LGDIRendererOffscreenSurface>(
            new LGDIRendererOffscreenSurface(window, viewport.width, viewport.height));
    else
        // A window's picture is drawn whole for its first frame.
        mCurrentSurface->PrepareForDrawing();
}

LGDIRenderContextInfo::~LGDIRenderContextInfo() = default;

PointT<int32_t> LGDIRenderContextInfo::GetMaxSurfaceSize() const
{
    return PointT<int32_t>(4096, 4096);
}

bool LGDIRenderContextInfo::UpdateSurfaceSize()
{
    const RectT<int32_t>& viewport = GetViewport();
    const bool resized =
        mCurrentSurface->GetWidth() != viewport.width || mCurrentSurface->GetHeight() != viewport.height;
    bool recreate = resized;
    if (!recreate && GetDirtyRegion().GetCount() == 1)
    {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        GetDirtyRegion().GetBounds(left, top, right, bottom);
        recreate = left == viewport.x && top == viewport.y && right - left == viewport.width &&
                   bottom - top == viewport.height;
    }
    if (recreate)
    {
        mCurrentSurface->Recreate(viewport.width, viewport.height);
        if (resized && !IsOffscreen())
            mCurrentSurface->PrepareForDrawing();
        // The spare's picture is never shown: a scroll clears it before drawing into it. So at the
        // same size it is left as it is, which spares clearing it on every full repaint.
        if (mSpareSurface && (mSpareSurface->GetWidth() != mCurrentSurface->GetWidth() ||
                              mSpareSurface->GetHeight() != mCurrentSurface->GetHeight()))
            mSpareSurface->Recreate(viewport.width, viewport.height);
    }
    return recreate;
}

void LGDIRenderContextInfo::SwapSurfaces()
{
    if (!mSpareSurface)
        return;
    std::swap(mCurrentSurface, mSpareSurface);
}

void LGDIRenderContextInfo::Present()
{
    if (IsOffscreen())
        return;
    const std::shared_ptr<Platform::SurfacePresenter> presenter = Platform::FindPresenter(GetWindow());
    if (!presenter)
        return;
    ArrayBuffer<RectT<int32_t>> rects;
    GetDirtyRegion().GetRects(rects);
    std::vector<Platform::PixelRect> order;
    order.reserve(rects.GetCount());
    for (uint32_t i = rects.GetCount(); i-- > 0;)
    {
        const RectT<int32_t>& rect = rects.GetAt(i);
        order.push_back({rect.x, rect.y, rect.width, rect.height});
    }
    presenter->Present(mCurrentSurface->GetPicture(), order);
}

} // namespace Orb
