/*
 * Records each fill and bitmap draw as text holding its kind and top-left corner. Render contexts
 * are opened through the base renderer with an empty window handle, so a test can paint and then
 * read mDrawn.
 */
#include "tests/OrbFramework/ControlBase/Control/Support/RecordingRenderer.h"

namespace OrbTest
{

using namespace Orb;

void RecordingRenderer::FillRect(const RectT<int32_t>& rect, const RGBAColor&, bool)
{
    // Colour and blend are dropped, so a fill at (10, 20) records only "fill 10,20".
    mDrawn.push_back("fill " + std::to_string(rect.x) + "," + std::to_string(rect.y));
}

void RecordingRenderer::DrawBitmap(const RCPtr<LBitmap>&, const RectT<int32_t>& destination, int32_t)
{
    mDrawn.push_back("bitmap " + std::to_string(destination.x) + "," + std::to_string(destination.y));
}

RCPtr<LRenderContextInfo> RecordingRenderer::Begin(int32_t width, int32_t height)
{
    RCPtr<LRenderContextInfo> context;
    InitRenderContextInfo(RectT<int32_t>(0, 0, width, height), WindowHandle(), 0, context);
    // This goes to the override in the header, which calls LRenderer::RenderStart directly and
    // skips LD3D9Renderer's own start.
    RenderStart(context);
    return context;
}

} // namespace OrbTest
