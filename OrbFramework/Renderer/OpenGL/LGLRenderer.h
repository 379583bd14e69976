// The OpenGL back end of the renderer interface (kind 0): fixed-function GL through one rendering
// context per renderer, text through a font renderer and its glyph atlas, display lists and textures
// cached between passes. Each render context draws into a surface of its own (see
// LGLRenderContextInfo); a pass makes the renderer's context current, a window pass ends by showing
// the surface, and the outermost pass ends with whatever was current before it current again. Work
// outside a pass (making or dropping contexts, purges, reading surfaces) runs in the renderer's own
// context and puts the previous one back too, so that two renderers never disturb each other.
#pragma once

#include "OrbFramework/Renderer/FontRenderer/LFontRenderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLDisplayList.h"
#include "OrbFramework/Renderer/OpenGL/LGLTexture.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "OrbFramework/Utilities/Storage/PurgableObjectCache.h"
#include "Platform/Window/GLContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orb
{

class LGLRenderContextInfo;

class LGLRenderer : public LRenderer
{
public:
    // Cached shapes and textures not used for this long are released between passes.
    static constexpr uint32_t kPurgeInterval = 300000;

    // Makes the renderer's GL context and takes a reference on the font renderer (may be null: no text
    // then). When the system refuses the pixel format or the context, the user is told in a box of the
    // framework's texts (RendererAlerts.h) and the runtime error carries the box's text; only a hidden
    // window that cannot be made throws without a box, with the system's reason.
    LGLRenderer(const RCPtr<LFontRenderer>& fontRenderer, WindowHandle window);
    ~LGLRenderer() override;

    // The factory's kind 0: a FreeType font renderer over a new glyph atlas, and a GL renderer over it.
    static RCPtr<LRenderer> Create(const RectT<int32_t>& rect, WindowHandle window);

    int32_t GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent) override;
    // An empty text gives the all-zero rectangle, as with every renderer.
    RectT<float> MeasureText(const WString& text, const LFont& font) override;
    int32_t GetRendererType() const override { return kRendererOpenGL; }
    // A context whose surface or window refuses the pixel format shows the box of that failure and throws
    // the runtime error with its text; the context is then already in the out reference.
    int32_t InitRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window, int32_t offscreen,
                                  RCPtr<LRenderContextInfo>& context) override;
    int32_t SetViewport(const RectT<int32_t>& viewport) override;
    // A context of another renderer throws the invalid-argument error; a context whose surface the
    // system refuses throws the runtime error. Either leaves the stack as it was.
    int32_t RenderStart(const RCPtr<LRenderContextInfo>& context) override;
    int32_t RenderFinish(const RCPtr<LRenderContextInfo>& context) override;

    void DrawText(const WString& text, const LFont& font, const PointT<int32_t>& position,
                  const RGBAColor& color) override;
    void StrokeRect(const RectT<int32_t>& rect, const RGBAColor& color, float lineWidth) override;
    void FillRect(const RectT<int32_t>& rect, const RGBAColor& color, bool blend) override;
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
    int32_t CopyContextRect(const RCPtr<LRenderContextInfo>& source, const PointT<int32_t>& destination,
                            const RectT<int32_t>& sourceRect) override;
    int32_t ScrollContext(const RCPtr<LRenderContextInfo>& context, const PointT<int32_t>& offset) override;
    void SetClipRect(const RectT<double>& clip) override;
    void Translate(const PointT<double>& offset) override;

    // Releases cached lists and textures not used since the previous purge.
    void PurgeCaches();
    // The clock of the timed purge (milliseconds, wrapping at 32 bits); null, and by default, the
    // application's (ReadRendererClock).
    void SetMillisecondClock(std::function<uint32_t()> clock);

    // Reads the context's surface: width x height pixels of 0xAARRGGBB, top row first. Outside a pass.
    std::vector<uint32_t> ReadSurface(const RCPtr<LRenderContextInfo>& context);

    const RCPtr<LFontRenderer>& GetFontRenderer() const { return mFontRenderer; }
    bool IsDoubleBuffered() const { return mDoubleBuffered; }
    bool SwapCopies() const { return mSwapCopies; }

    static uintptr_t HandleKey(const uintptr_t& handle) { return handle; }
    using DisplayListCache = PurgableObjectCache<LGLDisplayList, uintptr_t, uintptr_t,
                                                 &LGLRenderer::HandleKey, 8, &GetBits<8, 4, uintptr_t>>;
    using TextureCache = PurgableObjectCache<LGLTexture, uintptr_t, uintptr_t, &LGLRenderer::HandleKey, 8,
                                             &GetBits<8, 4, uintptr_t>>;

    // The caches, for inspection.
    DisplayListCache& GetPolygonFillLists() { return mPolygonFillLists; }
    DisplayListCache& GetPolygonOutlineLists() { return mPolygonOutlineLists; }
    DisplayListCache& GetLineSegmentLists() { return mLineSegmentLists; }
    DisplayListCache& GetLineStripLists() { return mLineStripLists; }
    DisplayListCache& GetRectListLists() { return mRectListLists; }
    TextureCache& GetBitmapTextures() { return mBitmapTextures; }

    // Whether the window system's extension list has the name as a whole entry (the context must be
    // current). An empty name or one with a space is never supported; a list that cannot be read shows
    // its box and supports nothing.
    bool IsExtensionSupported(const char* name);

private:
    LGLRenderContextInfo* GetTopGLContext() const;
    void InitGLState();
    void SetScissor(const RectT<double>& rect);
    void ApplyProjection();
    // Makes the context current with its surface bound, or throws.
    void ActivateOrThrow(LGLRenderContextInfo& context);
    // A context of this renderer, or null.
    LGLRenderContextInfo* AsOwnContext(const RCPtr<LRenderContextInfo>& context) const;

    // The vertices as GL lines of the mode (GL_LINES or GL_LINE_STRIP), through the given list cache.
    void DrawLines(PolylineT<float>& polyline, uint32_t mode, DisplayListCache& lists, const RGBAColor& color,
                   const PointT<float>& offset, const PointT<float>& scale, bool cache);
    // Steps 1 to 5 of every cached shape: transform, then the cached list, a new list or direct drawing.
    template <class Shape, class Commands>
    void DrawCached(Shape& shape, DisplayListCache& own, DisplayListCache* partner,
                    const PointT<float>& offset, const PointT<float>* scale, bool cache, Commands&& commands);

    RCPtr<LFontRenderer> mFontRenderer;
    WindowHandle mWindow;
    // The pixel format's back buffer; swaps count as copies, since a window pass shows the whole surface.
    bool mDoubleBuffered = true;
    bool mSwapCopies = true;
    std::function<uint32_t()> mClock;
    uint32_t mLastPurgeTime;
    DisplayListCache mPolygonFillLists{256};
    DisplayListCache mPolygonOutlineLists{256};
    DisplayListCache mLineSegmentLists{256};
    DisplayListCache mLineStripLists{256};
    DisplayListCache mRectListLists{256};
    TextureCache mBitmapTextures{64};
    std::shared_ptr<Platform::GLContext> mGLContext;
    // What was current on the thread when the outermost pass started.
    Platform::GLContext::CurrentState mCurrentBeforePass;
};

} // namespace Orb
