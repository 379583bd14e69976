// A render target: its viewport, the window it is presented to (if any), the dirty region to present,
// the current drawing state and the saved states of the clip and translate scopes. Each renderer makes
// contexts of its own class through LRenderer::InitRenderContextInfo.
#pragma once

#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Renderer/RenderState.h"
#include "OrbFramework/Renderer/WindowHandle.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <vector>

namespace Orb
{

class LRenderContextInfo : public virtual LRefCountedObject
{
public:
    LRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window, int32_t offscreen);
    ~LRenderContextInfo() override;

    // The largest surface the context's renderer can make (width, height).
    virtual PointT<int32_t> GetMaxSurfaceSize() const = 0;

    WindowHandle GetWindow() const { return mWindow; }
    bool IsOffscreen() const { return mOffscreen; }
    RectRegion& GetDirtyRegion() { return mDirtyRegion; }
    const RectRegion& GetDirtyRegion() const { return mDirtyRegion; }
    const RectT<int32_t>& GetViewport() const { return mViewport; }
    void SetViewport(const RectT<int32_t>& viewport) { mViewport = viewport; }

    RenderState& GetState() { return mState; }
    const RenderState& GetState() const { return mState; }
    std::vector<RenderState>& GetSavedStates() { return mSavedStates; }
    const std::vector<RenderState>& GetSavedStates() const { return mSavedStates; }

private:
    WindowHandle mWindow;
    bool mOffscreen;
    RectRegion mDirtyRegion;
    RectT<int32_t> mViewport;
    RenderState mState;
    std::vector<RenderState> mSavedStates;
};

} // namespace Orb
