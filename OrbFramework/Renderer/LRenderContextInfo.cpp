/*
 * Builds a render context from its viewport, window and offscreen flag, and on destruction drops
 * the saved states, the stencil and the dirty region.
 */
#include "OrbFramework/Renderer/LRenderContextInfo.h"

namespace Orb
{

LRenderContextInfo::LRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window, int32_t offscreen)
    : mWindow(window), mOffscreen(offscreen != 0), mViewport(viewport)
{
}

LRenderContextInfo::~LRenderContextInfo()
{
    mSavedStates.clear();
    mState.stencil = nullptr;
    mDirtyRegion.Clear();
}

} // namespace Orb
