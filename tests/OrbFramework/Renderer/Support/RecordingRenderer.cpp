/*
 * Implements the recording renderer's overrides. Each drawing call goes through Record, which
 * appends a DrawCall stamped with the top context's origin and clip. Fills, text and bitmaps are
 * also painted pixel by pixel into the canvas through Plot, which applies that same clip and
 * origin and alpha-blends when asked. Font metrics and text widths come from the renderer's fixed
 * fields and its per-character table, with counters of how often they were asked. The polyline and
 * rect-list calls only log, and clear the list's changed flag when caching is requested. The
 * scoped measurement renderer installs itself in its constructor and removes the source in its
 * destructor.
 */
#include "OrbFramework/Renderer/Support/RecordingRenderer.h"

#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace OrbTest
{

// Sums the characters' widths, taking the table entry when there is one and characterWidth
// otherwise. With the default 10 and a table entry u'i' -> 4, "hi" measures 14, and an empty
// string measures 0.
float RecordingRenderer::WidthOf(const std::u16string& text) const
{
    float width = 0.0f;
    for (char16_t c : text)
    {
        const auto found = characterWidths.find(c);
        width += found != characterWidths.end() ? found->second : characterWidth;
    }
    return width;
}

// Returns copies in recording order, so the result stays valid when calls grows later.
std::vector<DrawCall> RecordingRenderer::CallsOf(const std::string& operation) const
{
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls)
        if (call.operation == operation)
            found.push_back(call);
    return found;
}

// Ignores the font: every font gets the same lineHeight, ascent and descent, and the method always
// returns 0. metricsCalls counts each call.
int32_t RecordingRenderer::GetFontMetrics(const Orb::LFont&, int32_t& height, int32_t& ascentOut,
                                          int32_t& descentOut)
{
    ++metricsCalls;
    height = lineHeight;
    ascentOut = ascent;
    descentOut = descent;
    return 0;
}

// The box starts at y = ascent and has height lineHeight, so with the defaults it is WidthOf(text)
// wide, from y -12, 16 high. An empty text gives a default rectangle instead. measureCalls counts
// every call, empty ones included.
Orb::RectT<float> RecordingRenderer::MeasureText(const Orb::WString& text, const Orb::LFont&)
{
    ++measureCalls;
    if (text.IsEmpty())
        return Orb::RectT<float>();
    return Orb::RectT<float>(0.0f, float(ascent), WidthOf(std::u16string(text.GetData(), text.GetLength())),
                             float(lineHeight));
}

// Each context is a RecordingContext, so its maximum surface is 4096 x 4096; the method always
// returns 0.
int32_t RecordingRenderer::InitRenderContextInfo(const Orb::RectT<int32_t>& viewport,
                                                 Orb::WindowHandle window, int32_t offscreen,
                                                 Orb::RCPtr<Orb::LRenderContextInfo>& context)
{
    context = Orb::RCPtr<Orb::LRenderContextInfo>(new RecordingContext(viewport, window, offscreen));
    return 0;
}

// Takes the origin and clip of the top context at the time of the call; with no context both keep
// their defaults. The returned reference points into calls and holds only until the next
// push_back, so callers fill it in at once.
DrawCall& RecordingRenderer::Record(const std::string& operation)
{
    DrawCall call;
    call.operation = operation;
    if (const Orb::LRenderContextInfo* context = GetTopContext())
    {
        call.origin = context->GetState().GetOrigin();
        call.clip = context->GetState().clip;
    }
    calls.push_back(call);
    return calls.back();
}

// x and y are in the context's current coordinates: the clip is tested before the origin is added,
// and only after that is the point moved to canvas coordinates.
void RecordingRenderer::Plot(int64_t x, int64_t y, uint32_t argb, bool blend)
{
    const Orb::LRenderContextInfo* context = GetTopContext();
    if (canvas.IsEmpty() || context == nullptr)
        return;
    const Orb::RenderState& state = context->GetState();
    // The clip is in the current coordinates.
    if (x < state.clip.x || y < state.clip.y || x >= state.clip.x + state.clip.width ||
        y >= state.clip.y + state.clip.height)
        return;
    const int64_t px = x + int64_t(state.originX);
    const int64_t py = y + int64_t(state.originY);
    // Clamping to [-1, INT32_MAX] before narrowing to int32 keeps a far-off point from wrapping
    // into the canvas; a point far to the left becomes -1, not a large positive value.
    if (!canvas.Contains(int32_t(std::clamp<int64_t>(px, -1, INT32_MAX)),
                         int32_t(std::clamp<int64_t>(py, -1, INT32_MAX))))
        return;
    const uint32_t alpha = argb >> 24;
    // An unblended write or an opaque colour replaces the pixel outright, alpha included.
    if (!blend || alpha == 255)
    {
        canvas.SetPixel(int32_t(px), int32_t(py), argb);
        return;
    }
    const uint32_t under = canvas.GetPixel(int32_t(px), int32_t(py));
    // Source-over per channel with rounding: alpha 128, top 255 and bottom 0 give (32640 + 0 +
    // 127) / 255 = 128.
    auto mix = [alpha](uint32_t top, uint32_t bottom)
    { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
    // Result alpha is alpha + under alpha * (255 - alpha) / 255, rounded and capped at 255. For
    // example, 128 over an opaque pixel gives 128 + (32385 + 127) / 255 = 128 + 127 = 255.
    const uint32_t outAlpha = std::min<uint32_t>(255, alpha + ((under >> 24) * (255 - alpha) + 127) / 255);
    canvas.SetPixel(int32_t(px), int32_t(py),
                    outAlpha << 24 | mix((argb >> 16) & 0xFF, (under >> 16) & 0xFF) << 16 |
                        mix((argb >> 8) & 0xFF, (under >> 8) & 0xFF) << 8 | mix(argb & 0xFF, under & 0xFF));
}

void RecordingRenderer::DrawText(const Orb::WString& text, const Orb::LFont&,
                                 const Orb::PointT<int32_t>& position, const Orb::RGBAColor& color)
{
    DrawCall& call = Record("DrawText");
    call.text.assign(text.GetData(), text.GetLength());
    call.color = color;
    // The logged rect is the whole string's width truncated to int by lineHeight, placed at
    // position with no shift for the ascent.
    call.rect = Orb::RectT<int32_t>(position.x, position.y, int32_t(WidthOf(call.text)), lineHeight);
    // Each character as a block below the cap line, so text placement shows on the canvas.
    float x = float(position.x);
    // Each non-space character paints a block inset 1 pixel at its sides and 3 at top and bottom.
    // With width 10 and height 16 that is columns x+1..x+8 and rows y+3..y+12. x advances by the
    // float width, so fractional widths add up across the text.
    for (char16_t c : call.text)
    {
        const float width = WidthOf(std::u16string(1, c));
        if (c != u' ')
            for (int64_t py = position.y + 3; py < position.y + lineHeight - 3; ++py)
                for (int64_t px = int64_t(x) + 1; px < int64_t(x + width) - 1; ++px)
                    Plot(px, py, color.ToARGB(), true);
        x += width;
    }
}

// Only logged: nothing is painted and the line width is dropped.
void RecordingRenderer::StrokeRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color, float)
{
    DrawCall& call = Record("StrokeRect");
    call.rect = rect;
    call.color = color;
}

void RecordingRenderer::FillRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color, bool blend)
{
    DrawCall& call = Record("FillRect");
    call.rect = rect;
    call.color = color;
    call.blend = blend;
    // The loop bounds are 64-bit, so rect.y + height cannot overflow int32. A rect with zero or
    // negative size paints nothing but is still logged.
    for (int64_t y = rect.y; y < int64_t(rect.y) + rect.height; ++y)
        for (int64_t x = rect.x; x < int64_t(rect.x) + rect.width; ++x)
            Plot(x, y, color.ToARGB(), blend);
}

// Logs no rect or colour and ignores the offset. With cache set, it clears the list's changed flag
// in the same way as the polyline calls.
void RecordingRenderer::DrawColorRectList(Orb::ColorRectListT<float>& list, const Orb::PointT<double>&,
                                          bool cache)
{
    Record("DrawColorRectList");
    if (cache)
        list.SetChanged(false);
}

void RecordingRenderer::DrawLine(const Orb::PointT<float>& from, const Orb::PointT<float>& to,
                                 const Orb::RGBAColor& color, float)
{
    DrawCall& call = Record("DrawLine");
    // The rect holds the start point and the rounded difference to the end, so width and height
    // can be negative: from (5.4, 2) to (1, 2) gives x 5 and width -4.
    call.rect = Orb::RectT<int32_t>(Orb::RoundToInt32(from.x), Orb::RoundToInt32(from.y),
                                    Orb::RoundToInt32(to.x - from.x), Orb::RoundToInt32(to.y - from.y));
    call.color = color;
}

// Shared by the four polyline calls. Only the operation name and colour are logged; offset and
// scale never reach this method.
void RecordingRenderer::RecordPolyline(const std::string& operation, Orb::PolylineT<float>& polyline,
                                       const Orb::RGBAColor& color, bool cache)
{
    Record(operation).color = color;
    // A renderer that caches a list rebuilds it when changed and then clears the flag.
    if (cache)
        polyline.SetChanged(false);
}

void RecordingRenderer::DrawLineSegments(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                         const Orb::PointT<float>&, const Orb::PointT<float>&, bool cache)
{
    RecordPolyline("DrawLineSegments", polyline, color, cache);
}

void RecordingRenderer::DrawPolyline(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                     const Orb::PointT<float>&, const Orb::PointT<float>&, bool cache)
{
    RecordPolyline("DrawPolyline", polyline, color, cache);
}

void RecordingRenderer::DrawPolygon(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                    const Orb::PointT<float>&, const Orb::PointT<float>&, bool cache)
{
    RecordPolyline("DrawPolygon", polyline, color, cache);
}

void RecordingRenderer::FillPolygon(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                    const Orb::PointT<float>&, const Orb::PointT<float>&, bool cache)
{
    RecordPolyline("FillPolygon", polyline, color, cache);
}

void RecordingRenderer::DrawBitmap(const Orb::RCPtr<Orb::LBitmap>& bitmap,
                                   const Orb::RectT<int32_t>& destination, int32_t resizeType)
{
    // The call is logged before any early return, so a null bitmap, an empty canvas or a
    // zero-sized bitmap still appears in calls.
    DrawCall& call = Record("DrawBitmap");
    call.bitmap = bitmap.Get();
    call.rect = destination;
    call.resizeType = resizeType;
    if (!bitmap || canvas.IsEmpty())
        return;
    const int32_t width = bitmap->GetWidth();
    const int32_t height = bitmap->GetHeight();
    if (width <= 0 || height <= 0)
        return;
    // Walks the destination's pixels and maps each back to a source pixel according to resizeType.
    for (int64_t y = 0; y < destination.height; ++y)
        for (int64_t x = 0; x < destination.width; ++x)
        {
            int64_t sx = x, sy = y;
            if (resizeType == Orb::kResizeStretch)
            {
                // Stretch is nearest-neighbour by integer scaling: a 4-wide bitmap drawn into 8
                // columns reads source column x * 4 / 8, so each source column is used twice.
                sx = x * width / destination.width;
                sy = y * height / destination.height;
            }
            else if (resizeType == Orb::kResizeTile)
            {
                // Tile repeats the bitmap from the destination's top-left corner.
                sx = x % width;
                sy = y % height;
            }
            else
            {
                // Any other type centres the bitmap unscaled. A 4-wide bitmap in a 10-wide
                // destination gets sx = x - 3, so columns 3..6 are painted and the rest are
                // skipped. A bitmap larger than the destination gets a negative difference and is
                // cropped on both sides.
                sx = x - (destination.width - width) / 2;
                sy = y - (destination.height - height) / 2;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
            }
            // Bitmap pixels are always blended, so the bitmap's own alpha decides how much of the
            // canvas shows through.
            Plot(destination.x + x, destination.y + y, bitmap->GetPixelARGB(int32_t(sx), int32_t(sy)), true);
        }
}

int32_t RecordingRenderer::CopyContextRect(const Orb::RCPtr<Orb::LRenderContextInfo>&,
                                           const Orb::PointT<int32_t>&, const Orb::RectT<int32_t>& sourceRect)
{
    // Logs the source rect only; the canvas is not copied and the method returns 0.
    Record("CopyContextRect").rect = sourceRect;
    return 0;
}

int32_t RecordingRenderer::ScrollContext(const Orb::RCPtr<Orb::LRenderContextInfo>&,
                                         const Orb::PointT<int32_t>&)
{
    // Logs without the offset; nothing moves on the canvas.
    Record("ScrollContext");
    return 0;
}

// Sets itself as the global measurement source. The destructor resets the source to null rather
// than restoring an earlier one, so nested instances leave no source at all once the inner one
// ends.
ScopedMeasurementRenderer::ScopedMeasurementRenderer(const Orb::RCPtr<Orb::LMeasurementRenderer>& renderer)
    : mRenderer(renderer)
{
    Orb::SetMeasurementRendererSource(this);
}

ScopedMeasurementRenderer::~ScopedMeasurementRenderer()
{
    Orb::SetMeasurementRendererSource(nullptr);
}

} // namespace OrbTest
