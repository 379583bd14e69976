// The raster renderer, writing down each drawing call it is given (with the translation and clip in
// force) while it draws as usual: the editor's own frame, for the bare programs to draw the same.
#pragma once

#include "Panel/Support/RecordedFrame.h"

#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace OrbBench
{

class FrameRecordingRenderer : public Orb::LGDIRenderer
{
public:
    // The kind-1 renderers made from now on record (null: the plain raster renderer again). The skin's
    // images are named by matching their pixels against the embedded resources of these file names.
    static void Install(std::vector<std::string> skinImageNames);
    // The maker of recording renderers, for a window that is given its renderer's maker.
    static Orb::RendererCreator Prepare(std::vector<std::string> skinImageNames);
    static void Uninstall();
    // The renderer made last since Install, or null.
    static FrameRecordingRenderer* GetLast();

    // Records the calls of the frames drawn until Stop; with a first-frame action, the next frame's
    // alone, handed to the action as the frame ends.
    void Start(int width, int height,
               std::function<void(const FrameRecordingRenderer&)> firstFrameAction = {});
    void Stop() { mRecording = false; }
    const RecordedFrame& GetFrame() const { return mFrame; }
    // Calls the bare programs cannot draw (copies between contexts, images that are no skin image).
    int GetUnrecordedCount() const { return mUnrecorded; }

    int32_t RenderFinish(const Orb::RCPtr<Orb::LRenderContextInfo>& context) override;
    void DrawText(const Orb::WString& text, const Orb::LFont& font, const Orb::PointT<int32_t>& position,
                  const Orb::RGBAColor& color) override;
    void StrokeRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color, float lineWidth) override;
    void FillRect(const Orb::RectT<int32_t>& rect, const Orb::RGBAColor& color, bool blend) override;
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
    // A call with the active canvas's translation and clip; false when nothing records now.
    bool Begin(RecordedOp::Kind kind, RecordedOp& op) const;
    int ImageIndex(const Orb::LBitmap& bitmap);
    void RecordPath(int shape, Orb::PolylineT<float>& polyline, const Orb::RGBAColor& color,
                    const Orb::PointT<float>& offset, const Orb::PointT<float>& scale);
    int FontIndex(const Orb::LFont& font);

    bool mRecording = false;
    std::function<void(const FrameRecordingRenderer&)> mFirstFrameAction;
    RecordedFrame mFrame;
    int mUnrecorded = 0;
    std::map<const void*, int> mImages; // pixel sheet -> image index, -1 when it is no skin image
};

} // namespace OrbBench
