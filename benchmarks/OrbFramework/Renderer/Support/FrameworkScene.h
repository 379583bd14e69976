// The benchmark scene (RenderScene) as the framework sees it: a shared sheet, its parts as
// sub-bitmaps, the texts and one font; painted through any renderer the way the control tree paints a
// dirty area. Shared by the raster and the GL renderer's benchmarks, so both draw the same frame.
#pragma once

#include "OrbFramework/Renderer/Renderer.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <cstdint>
#include <vector>

namespace OrbBench
{

class FrameworkScene
{
public:
    FrameworkScene();

    // One pass over the context: the parts the dirty area touches, and the texts when it is the
    // whole window.
    void Paint(Orb::LRenderer& renderer, const Orb::RCPtr<Orb::LRenderContextInfo>& context,
               const Orb::RectT<int32_t>& dirty) const;
    const Orb::RCPtr<Orb::LFont>& GetFont() const { return mFont; }

private:
    Orb::RCPtr<Orb::LFont> mFont;
    Orb::RCPtr<Orb::LBitmap> mSheet;
    std::vector<Orb::RCPtr<Orb::LBitmap>> mParts;
    std::vector<Orb::WString> mTexts;
};

// The 100 x 100 area a dirty-rectangle benchmark repaints at a step: it walks over the window, so the
// renderers meet a mix of parts.
Orb::RectT<int32_t> WalkingDirtyArea(int64_t step);

} // namespace OrbBench
