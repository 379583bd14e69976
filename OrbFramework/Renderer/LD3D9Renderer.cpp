/*
 * Renderer whose only working step is creating render contexts: InitRenderContextInfo wraps the
 * viewport, window and offscreen flag in a new context and reports success. Metrics and measuring
 * return 0 or a default rectangle, every drawing call returns without effect, and copying and
 * scrolling report E_NOTIMPL.
 */
#include "OrbFramework/Renderer/LD3D9Renderer.h"

namespace Orb
{

// Returns success without writing the three outputs, so callers keep whatever values they passed
// in.
int32_t LD3D9Renderer::GetFontMetrics(const LFont&, int32_t&, int32_t&, int32_t&)
{
    return 0;
}

// Every text measures as a default-constructed rectangle, whatever the font.
RectT<float> LD3D9Renderer::MeasureText(const WString&, const LFont&)
{
    return RectT<float>();
}

int32_t LD3D9Renderer::InitRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window,
                                             int32_t offscreen, RCPtr<LRenderContextInfo>& context)
{
    // The context only holds the arguments; nothing is drawn through it here.
    context = RCPtr<LRenderContextInfo>(new LD3D9RenderContextInfo(viewport, window, offscreen));
    return 0;
}

// No context ever becomes active, so every state operation finds none and does nothing.
int32_t LD3D9Renderer::RenderStart(const RCPtr<LRenderContextInfo>&)
{
    return 0;
}

int32_t LD3D9Renderer::RenderFinish(const RCPtr<LRenderContextInfo>&)
{
    return 0;
}

// Every drawing call below ignores its arguments and returns without effect.
void LD3D9Renderer::DrawText(const WString&, const LFont&, const PointT<int32_t>&, const RGBAColor&) {}
void LD3D9Renderer::StrokeRect(const RectT<int32_t>&, const RGBAColor&, float) {}
void LD3D9Renderer::FillRect(const RectT<int32_t>&, const RGBAColor&, bool) {}
void LD3D9Renderer::FillAndStrokeRect(const RectT<int32_t>&, const RGBAColor&, const RGBAColor&, float) {}
void LD3D9Renderer::DrawColorRectList(ColorRectListT<float>&, const PointT<double>&, bool) {}
void LD3D9Renderer::DrawLine(const PointT<float>&, const PointT<float>&, const RGBAColor&, float) {}
void LD3D9Renderer::DrawLineSegments(PolylineT<float>&, const RGBAColor&, const PointT<float>&,
                                     const PointT<float>&, bool)
{
}
void LD3D9Renderer::DrawPolyline(PolylineT<float>&, const RGBAColor&, const PointT<float>&,
                                 const PointT<float>&, bool)
{
}
void LD3D9Renderer::DrawPolygon(PolylineT<float>&, const RGBAColor&, const PointT<float>&,
                                const PointT<float>&, bool)
{
}
void LD3D9Renderer::FillPolygon(PolylineT<float>&, const RGBAColor&, const PointT<float>&,
                                const PointT<float>&, bool)
{
}
void LD3D9Renderer::DrawBitmap(const RCPtr<LBitmap>&, const RectT<int32_t>&, int32_t) {}

int32_t LD3D9Renderer::CopyContextRect(const RCPtr<LRenderContextInfo>&, const PointT<int32_t>&,
                                       const RectT<int32_t>&)
{
    // The only calls here that report a failure code rather than success.
    return E_NOTIMPL;
}

int32_t LD3D9Renderer::ScrollContext(const RCPtr<LRenderContextInfo>&, const PointT<int32_t>&)
{
    return E_NOTIMPL;
}

} // namespace Orb
