// The empty renderer (kind 2): measures nothing, draws nothing and never activates a context. It keeps
// a window working when no drawing back end is wanted.
#pragma once

#include "OrbFramework/Renderer/Renderer.h"

namespace Orb
{

// Its contexts report no surface.
class LD3D9RenderContextInfo : public LRenderContextInfo
{
public:
    using LRenderContextInfo::LRenderContextInfo;
    // Both limits are 0, so any surface size of at least one pixel that is checked against them is
    // over the limit.
    PointT<int32_t> GetMaxSurfaceSize() const override { return PointT<int32_t>(0, 0); }
};

// Overrides the drawing and measuring calls of LRenderer and declares no fields, so it holds no
// state of its own.
class LD3D9Renderer : public LRenderer
{
public:
    // Returns 0 and writes nothing.
    int32_t GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent) override;
    RectT<float> MeasureText(const WString& text, const LFont& font) override;
    // Callers that branch on the renderer kind see kRendererEmpty, which is how they tell this
    // renderer from one that draws.
    int32_t GetRendererType() const override { return kRendererEmpty; }
    // The offscreen flag is an int; LRenderContextInfo stores any nonzero value as true.
    int32_t InitRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window, int32_t offscreen,
                                  RCPtr<LRenderContextInfo>& context) override;
    // Because this renderer never activates a context, RenderStart has no context to make current.
    int32_t RenderStart(const RCPtr<LRenderContextInfo>& context) override;
    int32_t RenderFinish(const RCPtr<LRenderContextInfo>& context) override;
    void DrawText(const WString& text, const LFont& font, const PointT<int32_t>& position,
                  const RGBAColor& color) override;
    // Rectangles, colours and line widths are accepted only to match LRenderer's signatures.
    void StrokeRect(const RectT<int32_t>& rect, const RGBAColor& color, float lineWidth) override;
    void FillRect(const RectT<int32_t>& rect, const RGBAColor& color, bool blend) override;
    void FillAndStrokeRect(const RectT<int32_t>& rect, const RGBAColor& fill, const RGBAColor& stroke,
                           float lineWidth) override;
    // The list and the polylines below are taken by non-const reference with a cache flag because
    // the interface requires it, even though nothing is drawn.
    void DrawColorRectList(ColorRectListT<float>& list, const PointT<double>& offset, bool cache) override;
    void DrawLine(const PointT<float>& from, const PointT<float>& to, const RGBAColor& color,
                  float lineWidth) override;
    void DrawLineSegments(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                          const PointT<float>& scale, bool cache) override;
    void DrawPolyline(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                      const PointT<float>& scale, bool cache) override;
    void DrawPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                     const PointT<float>& scale, bool cache) override;
    void FillPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                     const PointT<float>& scale, bool cache) override;
    void DrawBitmap(const RCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination,
                    int32_t resizeType) override;
    // E_NOTIMPL.
    int32_t CopyContextRect(const RCPtr<LRenderContextInfo>& source, const PointT<int32_t>& destination,
                            const RectT<int32_t>& sourceRect) override;
    int32_t ScrollContext(const RCPtr<LRenderContextInfo>& context, const PointT<int32_t>& offset) override;
};

} // namespace Orb
