// A renderer for tests: the base class's real context stack, state and clip handling, a log of every
// drawing call with the origin and clip in force, fixed font metrics (every character one width unless
// the table says otherwise), and optionally a canvas that fills and bitmaps are painted into so a
// test (or a person) can look at the result.
#pragma once

#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "Platform/Graphics/ArgbImage.h"

#include <map>
#include <string>
#include <vector>

namespace OrbTest
{

struct DrawCall
{
    std::string operation; // "DrawText", "FillRect", "DrawBitmap", ...
    Orb::RectT<int32_t> rect;
    Orb::RGBAColor color;
    std::u16string text;
    const Orb::LBitmap* bitmap = nullptr;
    int32_t resizeType = 0;
    bool blend = true;
    // The state at the call.
    Orb::PointT<double> origin;
    Orb::RectT<double> clip;
};

class RecordingRenderer : public Orb::LRenderer
{
public:
    // Fixed metrics: line height, ascent (negative) and descent, and the width of any character not in
    // the table.
    int32_t lineHeight = 16;
    int32_t ascent = -12;
    int32_t descent = 4;
    float characterWidth = 10.0f;
    std::map<char16_t, float> characterWidths;

    std::vector<DrawCall> calls;
    int32_t metricsCalls = 0;
    int32_t measureCalls = 0;
    // When set (not empty), fills, bitmaps and text boxes are painted into it in context coordinates.
    Platform::ArgbImage canvas;

    float WidthOf(const std::u16string& text) const;
    // The calls of one operation.
    std::vector<DrawCall> CallsOf(const std::string& operation) const;

    int32_t GetFontMetrics(const Orb::LFont& font, int32_t& height, int32_t& ascentOut,
                           int32_t& descentOut) override;
    Orb::RectT<float> MeasureText(const Orb::WString& text, const Orb::LFont& font) override;
    int32_t GetRendererType() const override { return Orb::kRendererRaster; }
    int32_t InitRenderContextInfo(const Orb::RectT<int32_t>& viewport, Orb::WindowHandle window,
                                  int32_t offscreen, Orb::RCPtr<Orb::LRenderContextInfo>& context) override;
    void DrawText(const Orb::WString& text, const Orb::LFont& font, const Orb::PointT<int32_t>& position,
                  const Orb::RGBAColor& color) override;
    void StrokeRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color, float lineWidth) override;
    void FillRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color, bool blend) override;
    void DrawColorRectList(Orb::ColorRectListT<float>& list, const Orb::PointT<double>& offset,
                           bool cache) override;
    void DrawLine(const Orb::PointT<float>& from, const Orb::PointT<float>& to, const Orb::RGBAColor& color,
                  float lineWidth) override;
    void DrawLineSegments(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                          const Orb::PointT<float>& offset, const Orb::PointT<float>& scale,
                          bool cache) override;
    void DrawPolyline(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                      const Orb::PointT<float>& offset, const Orb::PointT<float>& scale, bool cache) override;
    void DrawPolygon(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                     const Orb::PointT<float>& offset, const Orb::PointT<float>& scale, bool cache) override;
    void FillPolygon(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                     const Orb::PointT<float>& offset, const Orb::PointT<float>& scale, bool cache) override;
    void DrawBitmap(const Orb::RCPtr<Orb::LBitmap>& bitmap, const Orb::RectT<int32_t>& destination,
                    int32_t resizeType) override;
    int32_t CopyContextRect(const Orb::RCPtr<Orb::LRenderContextInfo>& source,
                            const Orb::PointT<int32_t>& destination,
                            const Orb::RectT<int32_t>& sourceRect) override;
    int32_t ScrollContext(const Orb::RCPtr<Orb::LRenderContextInfo>& context,
                          const Orb::PointT<int32_t>& offset) override;

private:
    DrawCall& Record(const std::string& operation);
    // Paints one pixel of the canvas (context coordinates after the origin), inside the clip only.
    void Plot(int64_t x, int64_t y, uint32_t argb, bool blend);
    void RecordPolyline(const std::string& operation, Orb::PolylineT<float>& polyline,
                        const Orb::RGBAColor& color, bool cache);
};

// A context class for the recording renderer: any surface size.
class RecordingContext : public Orb::LRenderContextInfo
{
public:
    using Orb::LRenderContextInfo::LRenderContextInfo;
    Orb::PointT<int32_t> GetMaxSurfaceSize() const override { return Orb::PointT<int32_t>(4096, 4096); }
};

// Installs a renderer as the measuring renderer for the life of the scope.
class ScopedMeasurementRenderer : public Orb::IMeasurementRendererSource
{
public:
    explicit ScopedMeasurementRenderer(const Orb::RCPtr<Orb::LMeasurementRenderer>& renderer);
    ~ScopedMeasurementRenderer();
    Orb::RCPtr<Orb::LMeasurementRenderer> GetMeasurementRenderer() override { return mRenderer; }

private:
    Orb::RCPtr<Orb::LMeasurementRenderer> mRenderer;
};

} // namespace OrbTest
