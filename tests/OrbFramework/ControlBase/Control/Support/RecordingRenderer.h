// A renderer for tests: it keeps real render contexts with their state stack (so clips and origins
// behave as in a window) and records what is drawn instead of drawing it.
#pragma once

#include "OrbFramework/Renderer/LD3D9Renderer.h"
#include "OrbFramework/Renderer/LRenderContextInfo.h"

#include <string>
#include <vector>

namespace OrbTest
{

class RecordingRenderer : public Orb::LD3D9Renderer
{
public:
    int32_t RenderStart(const Orb::RCPtr<Orb::LRenderContextInfo>& context) override
    {
        return Orb::LRenderer::RenderStart(context);
    }
    int32_t RenderFinish(const Orb::RCPtr<Orb::LRenderContextInfo>& context) override
    {
        return Orb::LRenderer::RenderFinish(context);
    }
    void FillRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color, bool blend) override;
    void DrawBitmap(const Orb::RCPtr<Orb::LBitmap>& bitmap, const Orb::RectT<int32_t>& destination,
                    int32_t resizeType) override;

    // Opens a context of the size, ready for a paint.
    Orb::RCPtr<Orb::LRenderContextInfo> Begin(int32_t width, int32_t height);
    void End(const Orb::RCPtr<Orb::LRenderContextInfo>& context) { RenderFinish(context); }

    std::vector<std::string> mDrawn;
};

} // namespace OrbTest
