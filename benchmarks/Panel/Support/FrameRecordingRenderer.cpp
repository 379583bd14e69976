/*
 * Draws everything through LGDIRenderer as usual, and while recording also adds each drawing call
 * to a RecordedFrame as a RecordedOp carrying the active canvas's translation and device clip.
 * File-level globals hold the skin image names and the last renderer made; Prepare and Install set
 * them, and the creator and ImageIndex read them. Start clears the frame and turns recording on.
 * When the first RenderFinish with no context still open arrives, recording stops and the
 * first-frame action runs once. Fonts and skin images are recorded as indexes into the frame's own
 * deduplicated tables, while context copies, scrolls and unmatched images only raise a counter.
 */
#include "Panel/Support/FrameRecordingRenderer.h"

#include "OrbFramework/Renderer/Gdi/LGDIRenderContextInfo.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "Platform/Graphics/ArgbImage.h"
#include "Platform/Graphics/Canvas.h"

#include <cstring>
#include <utility>

namespace OrbBench
{

namespace
{
// Skin image file names set by Prepare and read by ImageIndex in every recording renderer, so all
// renderers made after one Prepare share the same list.
std::vector<std::string> gSkinImageNames;
// Set by MakeRecordingRenderer to each renderer it makes and cleared by Prepare and Uninstall, so
// GetLast reports only a renderer made since the latest of those calls.
FrameRecordingRenderer* gLast = nullptr;

// Matches the RendererCreator signature but ignores the rectangle and window handle; the returned
// RCPtr holds the renderer, and gLast keeps a plain pointer to it.
Orb::RCPtr<Orb::LRenderer> MakeRecordingRenderer(const Orb::RectT<int32_t>&, Orb::WindowHandle)
{
    auto* renderer = new FrameRecordingRenderer();
    gLast = renderer;
    return Orb::RCPtr<Orb::LRenderer>(renderer);
}

// Compares row by row, width times four bytes per row, so only each row's pixels take part: a
// width of 3 compares 12 bytes a row. Images of different sizes never match.
bool SamePixels(const Platform::ArgbImage& a, const Platform::ArgbImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.GetRow(y), b.GetRow(y), size_t(a.GetWidth()) * 4) != 0)
            return false;
    return true;
}
} // namespace

// Moves the name list into the global, replacing any earlier list; the returned creator can be
// handed to a window directly or registered by Install.
Orb::RendererCreator FrameRecordingRenderer::Prepare(std::vector<std::string> skinImageNames)
{
    gSkinImageNames = std::move(skinImageNames);
    gLast = nullptr;
    return &MakeRecordingRenderer;
}

void FrameRecordingRenderer::Install(std::vector<std::string> skinImageNames)
{
    Orb::LRenderer::RegisterCreator(Orb::kRendererRaster, Prepare(std::move(skinImageNames)));
}

void FrameRecordingRenderer::Uninstall()
{
    // Lets LGDIRenderer register its own kind again; clearing gLast afterwards makes GetLast null
    // until a recording renderer is made again.
    Orb::LGDIRenderer::RegisterRendererKind();
    gLast = nullptr;
}

FrameRecordingRenderer* FrameRecordingRenderer::GetLast()
{
    return gLast;
}

// Clears the frame, the image cache and the unrecorded count before recording starts, so a second
// Start on the same renderer never mixes two frames; width and height are only stored.
void FrameRecordingRenderer::Start(int width, int height,
                                   std::function<void(const FrameRecordingRenderer&)> firstFrameAction)
{
    mFrame = RecordedFrame();
    mFrame.width = width;
    mFrame.height = height;
    mImages.clear();
    mUnrecorded = 0;
    mFirstFrameAction = std::move(firstFrameAction);
    mRecording = true;
}

int32_t FrameRecordingRenderer::RenderFinish(const Orb::RCPtr<Orb::LRenderContextInfo>& context)
{
    // The base class finishes first, so the frame is fully drawn by the time the action sees the
    // renderer.
    const int32_t result = LGDIRenderer::RenderFinish(context);
    // Recording stops here only when an action is set and no render context is still open; without
    // an action, recording runs until Stop.
    if (mRecording && mFirstFrameAction && GetContextDepth() == 0)
    {
        mRecording = false;
        // std::exchange empties the member before the call, so the action runs once, and a Start
        // made inside the action keeps its new action instead of losing it afterwards.
        std::exchange(mFirstFrameAction, nullptr)(*this);
    }
    return result;
}

// Fills in the kind, the translation and the device clip; when the canvas reports no device clip,
// clip.on is false and Write puts n in place of the rectangle. Returns false, leaving op as it
// was, when not recording or when no context is active.
bool FrameRecordingRenderer::Begin(RecordedOp::Kind kind, RecordedOp& op) const
{
    if (!mRecording || GetActiveContext() == nullptr)
        return false;
    const Platform::Canvas& canvas = GetActiveContext()->GetGraphics();
    op.kind = kind;
    op.tx = canvas.GetTranslationX();
    op.ty = canvas.GetTranslationY();
    Platform::DrawRect clip;
    op.clip.on = canvas.GetDeviceClip(clip);
    op.clip.x = clip.x;
    op.clip.y = clip.y;
    op.clip.width = clip.width;
    op.clip.height = clip.height;
    return true;
}

// Caches its answer per pixel-image pointer, including -1, so each distinct sheet is loaded and
// compared against the skin images at most once between Starts.
int FrameRecordingRenderer::ImageIndex(const Orb::LBitmap& bitmap)
{
    const Platform::ArgbImage* pixels = bitmap.GetPixelImage();
    // A bitmap without pixel data can't be matched, and this result is not cached.
    if (pixels == nullptr)
        return -1;
    const auto known = mImages.find(pixels);
    if (known != mImages.end())
        return known->second;
    int index = -1;
    // The first skin name whose shared resource, loaded with a "::" prefix, has identical pixels
    // wins; each new sheet may load and compare every skin image in turn.
    for (const std::string& name : gSkinImageNames)
    {
        const Orb::RCPtr<Orb::LBitmap> skin = Orb::LBitmap::LoadShared(Orb::WString(("::" + name).c_str()));
        if (!skin || skin->GetPixelImage() == nullptr || !SamePixels(*skin->GetPixelImage(), *pixels))
            continue;
        // Two sheets with the same pixels resolve to the same name, so a name gets only one frame
        // index: the first matched name becomes 0, the next new one 1.
        for (size_t i = 0; i < mFrame.images.size() && index < 0; ++i)
            if (mFrame.images[i] == name)
                index = int(i);
        if (index < 0)
        {
            index = int(mFrame.images.size());
            mFrame.images.push_back(name);
        }
        break;
    }
    // Caching -1 as well means an image that is no skin image is never searched for again.
    mImages[pixels] = index;
    return index;
}

int FrameRecordingRenderer::FontIndex(const Orb::LFont& font)
{
    RecordedFont recorded;
    // Points to pixels: size times text scale times screen DPI over 72; if the scale were 1 and
    // the DPI 96, a 9-point font would record 12 pixels.
    recorded.pixelSize = double(font.GetSize() * GetTextScale() * (float(Platform::kScreenDpi) / 72.0f));
    recorded.bold = (font.GetStyle() & Orb::LFont::kBold) != 0;
    recorded.italic = (font.GetStyle() & Orb::LFont::kItalic) != 0;
    recorded.family = font.GetFace().ToUTF8().GetData();
    // All four fields must match exactly, searched linearly; any difference, even one from
    // rounding the size, adds a new entry.
    for (size_t i = 0; i < mFrame.fonts.size(); ++i)
    {
        const RecordedFont& other = mFrame.fonts[i];
        if (other.pixelSize == recorded.pixelSize && other.bold == recorded.bold &&
            other.italic == recorded.italic && other.family == recorded.family)
            return int(i);
    }
    mFrame.fonts.push_back(recorded);
    return int(mFrame.fonts.size()) - 1;
}

void FrameRecordingRenderer::DrawText(const Orb::WString& text, const Orb::LFont& font,
                                      const Orb::PointT<int32_t>& position, const Orb::RGBAColor& color)
{
    RecordedOp op;
    // Empty text is drawn but not recorded.
    if (!text.IsEmpty() && Begin(RecordedOp::Text, op))
    {
        op.font = FontIndex(font);
        op.x = position.x;
        op.y = position.y - 1.0;
        op.argb = color.ToARGB();
        op.text = text.ToUTF8().GetData();
        // A text record runs to the end of its line in the file, so line breaks become spaces to
        // keep the record on one line.
        for (char& c : op.text)
            if (c == '\n' || c == '\r')
                c = ' ';
        mFrame.ops.push_back(std::move(op));
    }
    // The base call always draws, whether recording or not; the record is taken before it.
    LGDIRenderer::DrawText(text, font, position, color);
}

void FrameRecordingRenderer::StrokeRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color,
                                        float lineWidth)
{
    RecordedOp op;
    // A stroke is recorded only with a positive line width and a non-negative size; the base call
    // still receives every rectangle.
    if (lineWidth > 0 && rect.width >= 0 && rect.height >= 0 && Begin(RecordedOp::Stroke, op))
    {
        op.x = rect.x;
        op.y = rect.y;
        op.width = rect.width;
        op.height = rect.height;
        op.argb = color.ToARGB();
        op.lineWidth = lineWidth;
        mFrame.ops.push_back(std::move(op));
    }
    LGDIRenderer::StrokeRect(rect, color, lineWidth);
}

void FrameRecordingRenderer::FillRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color,
                                      bool blend)
{
    RecordedOp op;
    // A blended fill is recorded as Fill and an unblended one as Set; Write drops the translation
    // and clip of a Set, so its rectangle counts as image coordinates.
    if (Begin(blend ? RecordedOp::Fill : RecordedOp::Set, op))
    {
        op.x = rect.x;
        op.y = rect.y;
        op.width = rect.width;
        op.height = rect.height;
        op.argb = color.ToARGB();
        mFrame.ops.push_back(std::move(op));
    }
    LGDIRenderer::FillRect(rect, color, blend);
}

void FrameRecordingRenderer::DrawLine(const Orb::PointT<float>& from, const Orb::PointT<float>& to,
                                      const Orb::RGBAColor& color, float lineWidth)
{
    RecordedOp op;
    // Lines of zero or negative width are drawn but not recorded.
    if (lineWidth > 0 && Begin(RecordedOp::Line, op))
    {
        op.x = from.x;
        op.y = from.y;
        op.width = to.x;
        op.height = to.y;
        op.argb = color.ToARGB();
        op.lineWidth = lineWidth;
        mFrame.ops.push_back(std::move(op));
    }
    LGDIRenderer::DrawLine(from, to, color, lineWidth);
}

void FrameRecordingRenderer::DrawLineSegments(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                              const Orb::PointT<float>& offset,
                                              const Orb::PointT<float>& scale, bool cache)
{
    // Shape 0 here, and 1, 2 and 3 in the next three methods, are the shape codes of the path
    // record.
    RecordPath(0, polyline, color, offset, scale);
    LGDIRenderer::DrawLineSegments(polyline, color, offset, scale, cache);
}

void FrameRecordingRenderer::DrawPolyline(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                          const Orb::PointT<float>& offset, const Orb::PointT<float>& scale,
                                          bool cache)
{
    RecordPath(1, polyline, color, offset, scale);
    LGDIRenderer::DrawPolyline(polyline, color, offset, scale, cache);
}

void FrameRecordingRenderer::DrawPolygon(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                         const Orb::PointT<float>& offset, const Orb::PointT<float>& scale,
                                         bool cache)
{
    RecordPath(2, polyline, color, offset, scale);
    LGDIRenderer::DrawPolygon(polyline, color, offset, scale, cache);
}

void FrameRecordingRenderer::FillPolygon(Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                                         const Orb::PointT<float>& offset, const Orb::PointT<float>& scale,
                                         bool cache)
{
    RecordPath(3, polyline, color, offset, scale);
    LGDIRenderer::FillPolygon(polyline, color, offset, scale, cache);
}

void FrameRecordingRenderer::RecordPath(int shape, Orb::PolylineT<float>& polyline,
                                        const Orb::RGBAColor& color, const Orb::PointT<float>& offset,
                                        const Orb::PointT<float>& scale)
{
    RecordedOp op;
    if (!Begin(RecordedOp::Path, op))
        return;
    // The renderer moves the origin by the offset while it draws the path.
    op.tx += offset.x;
    op.ty += offset.y;
    op.shape = shape;
    op.argb = color.ToARGB();
    op.lineWidth = polyline.GetLineWidth();
    // The scale is stored rather than applied, so the points stay as the polyline holds them and
    // the replay multiplies them.
    op.scaleX = scale.x;
    op.scaleY = scale.y;
    const auto& vertices = polyline.GetVertices();
    for (uint32_t i = 0; i < vertices.GetCount(); ++i)
    {
        op.points.push_back(vertices.GetAt(i).x);
        op.points.push_back(vertices.GetAt(i).y);
    }
    mFrame.ops.push_back(std::move(op));
}

void FrameRecordingRenderer::DrawBitmap(const Orb::RCPtr<Orb::LBitmap>& bitmap,
                                        const Orb::RectT<int32_t>& destination, int32_t resizeType)
{
    RecordedOp op;
    // A null bitmap or an empty destination is neither recorded nor counted.
    if (bitmap && destination.width > 0 && destination.height > 0 && Begin(RecordedOp::Bitmap, op))
    {
        op.image = ImageIndex(*bitmap);
        // An image that matches no skin image can't be drawn by the replay, so it only raises the
        // unrecorded count.
        if (op.image < 0)
            ++mUnrecorded;
        else
        {
            // The area is the bitmap's part of its pixel sheet; the replay cuts it out of the skin
            // image file at the same place.
            const Orb::RectT<int32_t>& area = bitmap->GetArea();
            op.areaX = area.x;
            op.areaY = area.y;
            op.areaWidth = area.width;
            op.areaHeight = area.height;
            op.x = destination.x;
            op.y = destination.y;
            op.width = destination.width;
            op.height = destination.height;
            op.resizeType = resizeType;
            mFrame.ops.push_back(std::move(op));
        }
    }
    LGDIRenderer::DrawBitmap(bitmap, destination, resizeType);
}

int32_t FrameRecordingRenderer::CopyContextRect(const Orb::RCPtr<Orb::LRenderContextInfo>& source,
                                                const Orb::PointT<int32_t>& destination,
                                                const Orb::RectT<int32_t>& sourceRect)
{
    // Copies between contexts have no record kind, so each one made while recording only raises
    // the count.
    mUnrecorded += mRecording ? 1 : 0;
    return LGDIRenderer::CopyContextRect(source, destination, sourceRect);
}

int32_t FrameRecordingRenderer::ScrollContext(const Orb::RCPtr<Orb::LRenderContextInfo>& context,
                                              const Orb::PointT<int32_t>& offset)
{
    mUnrecorded += mRecording ? 1 : 0;
    return LGDIRenderer::ScrollContext(context, offset);
}

} // namespace OrbBench
