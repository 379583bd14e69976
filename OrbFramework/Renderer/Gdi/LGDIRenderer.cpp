#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"

#include "OrbFramework/Renderer/RendererClock.h"

namespace Orb
{
namespace
{

// The renderer sees contexts only through the interface; its own are the raster class.
LGDIRenderContextInfo* AsRasterContext(LRenderContextInfo* context)
{
    return dynamic_cast<LGDIRenderContextInfo*>(context);
}

RCPtr<LRenderer> CreateRasterRenderer(const RectT<int32_t>&, WindowHandle)
{
    return RCPtr<LRenderer>(new LGDIRenderer());
}

} // namespace

LGDIRenderer::LGDIRenderer(MillisecondClock clock)
    : mClock(clock != nullptr ? clock : &ReadRendererClock), mBitmapCache(256), mPathCache(256)
{
    mLastPurgeTime = mClock();
}

LGDIRenderer::~LGDIRenderer() = default;

void LGDIRenderer::RegisterRendererKind()
{
    LRenderer::RegisterCreator(kRendererRaster, &CreateRasterRenderer);
}

int32_t LGDIRenderer::InitRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window,
                                            int32_t offscreen, RCPtr<LRenderContextInfo>& context)
{
    context = RCPtr<LRenderContextInfo>(new LGDIRenderContextInfo(viewport, window, offscreen));
    return context ? 0 : E_FAIL;
}

int32_t LGDIRenderer::RenderStart(const RCPtr<LRenderContextInfo>& context)
{
    LRenderer::RenderStart(context);
    mActiveContext = AsRasterContext(GetTopContext());
    if (!mActiveContext)
        return 0;
    const bool recreated = mActiveContext->UpdateSurfaceSize();
    // Drawing surfaces have the fixed screen resolution, so text is drawn at its own size.
    mTextScale = 96.0f / float(Platform::kScreenDpi);
    // A kept surface's canvas already follows the context's state (every change of the origin or the
    // clip reached it), so the origin is not applied again on top; new surfaces take the state here.
    if (recreated)
    {
        const RenderState& state = mActiveContext->GetState();
        mActiveContext->GetGraphics().SetTranslation(state.originX, state.originY);
        SetClipRect(state.clip);
    }
    return 0;
}

int32_t LGDIRenderer::RenderFinish(const RCPtr<LRenderContextInfo>& context)
{
    if (mActiveContext)
        mActiveContext->Present();
    mActiveContext = nullptr;
    try
    {
        LRenderer::RenderFinish(context);
    }
    catch (...)
    {
        // The stack is unchanged: its top stays the active context.
        mActiveContext = AsRasterContext(GetTopContext());
        throw;
    }
    mActiveContext = AsRasterContext(GetTopContext());
    PurgeWhenDue();
    return 0;
}

void LGDIRenderer::PurgeWhenDue()
{
    const uint32_t now = mClock();
    if (now - mLastPurgeTime <= kPurgeIntervalMilliseconds)
        return;
    // The mark is the use counter at the previous purge: an entry stamped with it or earlier was last
    // used before that purge.
    mBitmapCache.Purge(mBitmapCache.GetPurgeMark() + 1);
    mBitmapCache.SetPurgeMark(mBitmapCache.GetClock());
    mLastPurgeTime = now;
}

void LGDIRenderer::SetClipRect(const RectT<double>& clip)
{
    LRenderer::SetClipRect(clip);
    if (!mActiveContext)
        return;
    const RectT<double>& stored = mActiveContext->GetState().clip;
    // Single precision, as the clip has always been kept on the device.
    mActiveContext->GetGraphics().SetClip({double(float(stored.x)), double(float(stored.y)),
                                           double(float(stored.width)), double(float(stored.height))});
}

void LGDIRenderer::Translate(const PointT<double>& offset)
{
    LRenderer::Translate(offset);
    if (!mActiveContext)
        return;
    const RenderState& state = mActiveContext->GetState();
    mActiveContext->GetGraphics().SetTranslation(double(float(state.originX)), double(float(state.originY)));
}

int32_t LGDIRenderer::CopyContextRect(const RCPtr<LRenderContextInfo>& source,
                                      const PointT<int32_t>& destination, const RectT<int32_t>& sourceRect)
{
    LGDIRenderContextInfo* from = AsRasterContext(source.Get());
    if (from == nullptr || !from->IsOffscreen())
        return E_INVALIDARG;
    if (!mActiveContext)
        return E_FAIL; // nothing to copy into
    Platform::Canvas& canvas = mActiveContext->GetGraphics();
    canvas.DrawImage(*from->GetCurrentSurface()->GetImage(),
                     {sourceRect.x, sourceRect.y, sourceRect.width, sourceRect.height}, destination.x,
                     destination.y);
    return canvas.IsValid() ? 0 : E_FAIL;
}

int32_t LGDIRenderer::ScrollContext(const RCPtr<LRenderContextInfo>& context, const PointT<int32_t>& offset)
{
    LGDIRenderContextInfo* target = AsRasterContext(context.Get());
    if (target == nullptr || !target->IsOffscreen())
        return E_INVALIDARG;
    const RCPtr<LGDIRendererOffscreenSurface> old = target->GetCurrentSurface();
    target->SwapSurfaces();
    // The picture moves in surface pixels: the transform and clip the new surface was last left with
    // must not shift or cut it. Afterwards it takes the translation and clip the context draws with.
    Platform::Canvas& canvas = target->GetGraphics();
    canvas.ResetState();
    canvas.Clear(0);
    canvas.DrawImage(*old->GetImage(), {0, 0, old->GetWidth(), old->GetHeight()}, offset.x, offset.y);
    const bool valid = canvas.IsValid();
    canvas.CopyStateFrom(old->GetCanvas());
    return valid ? 0 : E_FAIL;
}

} // namespace Orb
