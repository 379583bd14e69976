// The drawing interface every control paints through, with its stack of active render contexts:
// drawing goes to the top context, whose state (origin, clip, stencil) the clip and translate scopes
// push and pop. Renderer kinds: 0 OpenGL, 1 raster (the one the program uses), 2 empty.
#pragma once

#include "OrbFramework/Renderer/ColorRectListT.h"
#include "OrbFramework/Renderer/LMeasurementRenderer.h"
#include "OrbFramework/Renderer/LRenderContextInfo.h"
#include "OrbFramework/Renderer/LStencil.h"
#include "OrbFramework/Renderer/PolylineT.h"
#include "OrbFramework/Renderer/RGBAColor.h"
#include "OrbFramework/Renderer/WindowHandle.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LBitmap;
class LFont;
class LRenderer;

enum RendererKind : int32_t
{
    kRendererOpenGL = 0,
    kRendererRaster = 1,
    kRendererEmpty = 2,
};

// How a bitmap fills its destination rectangle (also the resize types of visual parts).
enum BitmapResizeType : int32_t
{
    kResizeStretch = 0,
    kResizeTile = 1,
    kResizeCenter = 2,
};

// Makes a renderer of one kind for a window (the rectangle is passed on but no kind uses it).
using RendererCreator = RCPtr<LRenderer> (*)(const RectT<int32_t>& rect, WindowHandle window);

class LRenderer : public LMeasurementRenderer
{
public:
    LRenderer() = default;
    ~LRenderer() override;

    // A new renderer of the kind: for kind 0 the GL renderer over a FreeType font renderer, for kind 1
    // the raster renderer, for kind 2 the empty renderer (or, for kinds 0 and 1, the stand-in put in
    // the kind's place); any other kind throws the domain error.
    static RCPtr<LRenderer> Create(int32_t kind, const RectT<int32_t>& rect, WindowHandle window);
    // Puts a stand-in in the place of kind 0 or 1 (tests draw with recording or empty renderers);
    // null makes the kind the back end itself again.
    static void RegisterCreator(int32_t kind, RendererCreator creator);

    virtual int32_t GetRendererType() const = 0;
    // Makes a context of the renderer's own context class into context (replacing what it held).
    virtual int32_t InitRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window,
                                          int32_t offscreen, RCPtr<LRenderContextInfo>& context) = 0;
    // The viewport of the top context.
    virtual int32_t SetViewport(const RectT<int32_t>& viewport);
    // Installs the stencil in the top context's current state.
    virtual int32_t SetStencil(const RCPtr<LStencil>& stencil);
    // Pushes the context on the stack: a null context or one already on the stack throws.
    virtual int32_t RenderStart(const RCPtr<LRenderContextInfo>& context);
    // Pops it: a context that is not the top one throws and leaves the stack.
    virtual int32_t RenderFinish(const RCPtr<LRenderContextInfo>& context);

    // Drawing, into the top context; nothing while no context is active.
    virtual void DrawText(const WString& text, const LFont& font, const PointT<int32_t>& position,
                          const RGBAColor& color) = 0;
    virtual void StrokeRect(const RectT<int32_t>& rect, const RGBAColor& color, float lineWidth) = 0;
    // blend false replaces the pixels (alpha included) instead of blending.
    virtual void FillRect(const RectT<int32_t>& rect, const RGBAColor& color, bool blend) = 0;
    // FillRect (blended) when the fill alpha is above 0, then StrokeRect when the stroke alpha is.
    virtual void FillAndStrokeRect(const RectT<int32_t>& rect, const RGBAColor& fill, const RGBAColor& stroke,
                                   float lineWidth);
    virtual void DrawColorRectList(ColorRectListT<float>& list, const PointT<double>& offset, bool cache) = 0;
    virtual void DrawLine(const PointT<float>& from, const PointT<float>& to, const RGBAColor& color,
                          float lineWidth) = 0;
    // Vertex pairs (0-1, 2-3, ...) as separate lines.
    virtual void DrawLineSegments(PolylineT<float>& polyline, const RGBAColor& color,
                                  const PointT<float>& offset, const PointT<float>& scale, bool cache) = 0;
    virtual void DrawPolyline(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                              const PointT<float>& scale, bool cache) = 0;
    virtual void DrawPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                             const PointT<float>& scale, bool cache) = 0;
    virtual void FillPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                             const PointT<float>& scale, bool cache) = 0;
    // resizeType: BitmapResizeType.
    virtual void DrawBitmap(const RCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination,
                            int32_t resizeType) = 0;
    virtual int32_t CopyContextRect(const RCPtr<LRenderContextInfo>& source,
                                    const PointT<int32_t>& destination, const RectT<int32_t>& sourceRect) = 0;
    virtual int32_t ScrollContext(const RCPtr<LRenderContextInfo>& context,
                                  const PointT<int32_t>& offset) = 0;

    // State operations of the top context. Without an active context they do nothing.
    virtual void PushStateTranslate(const PointT<double>& offset);
    // Saves the state, sets the clip and moves the origin to the origin rectangle's corner. With nested
    // true the origin rectangle is relative to the current coordinates and the clip is intersected with
    // it and the current clip; with nested false both are in context coordinates.
    virtual void PushClip(const RectT<double>& originRect, const RectT<double>& clipRect,
                          const RCPtr<LStencil>& stencil, bool nested);
    virtual void PushState();
    // Restores the last saved state; nothing when there is none.
    virtual void PopState();
    virtual void SetClipRect(const RectT<double>& clip);
    virtual void Translate(const PointT<double>& offset);

    // The active context on top of the stack, or null.
    LRenderContextInfo* GetTopContext() const;
    uint32_t GetContextDepth() const { return mContexts.GetCount(); }

private:
    RCPtrArray<LRenderContextInfo> mContexts;
};

// What a control paints inside: one of three ways to push a state, popped again by CAutoClip.
struct ClipSpec
{
    enum Flavor : int32_t
    {
        kPushState = 0,
        kPushClip = 1,
        kPushStateTranslate = 2,
    };

    int32_t flavor = kPushState;
    RectT<double> originRect;
    RectT<double> clipRect;
    RCPtr<LStencil> stencil;
    bool nested = false;
    PointT<double> offset;
};

// Pushes a state on construction and pops it on destruction.
class CAutoClip
{
public:
    CAutoClip(const RCPtr<LRenderer>& renderer, const RectT<double>& originRect,
              const RectT<double>& clipRect, const RCPtr<LStencil>& stencil, bool nested);
    // An unknown flavour throws the runtime error (and keeps no reference to the renderer).
    CAutoClip(const RCPtr<LRenderer>& renderer, const ClipSpec& spec);
    ~CAutoClip();
    CAutoClip(const CAutoClip&) = delete;
    CAutoClip& operator=(const CAutoClip&) = delete;

private:
    RCPtr<LRenderer> mRenderer;
};

} // namespace Orb
