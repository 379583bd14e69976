/*
 * Creates a renderer back end for a kind and keeps the drawing-state bookkeeping that all back
 * ends share. Render contexts form a stack: RenderStart pushes one, RenderFinish must pop the same
 * one, and every state call acts only on the top context, doing nothing when none is active.
 * PushState, PushClip and PushStateTranslate save a copy of the current RenderState on the
 * context's saved list before changing it, and PopState restores the last copy, so each push needs
 * one matching pop. CAutoClip pairs a push in its constructor with PopState in its destructor.
 */
#include "OrbFramework/Renderer/Renderer.h"

#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Renderer/LD3D9Renderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"

#include <array>

namespace Orb
{

namespace
{

// Stand-ins put in the place of kinds 0 and 1 (tests); null where the back end itself is made. UI
// thread only.
std::array<RendererCreator, 2>& StandIns()
{
    static std::array<RendererCreator, 2> standIns{nullptr, nullptr};
    return standIns;
}

} // namespace

LRenderer::~LRenderer() = default;

RCPtr<LRenderer> LRenderer::Create(int32_t kind, const RectT<int32_t>& rect, WindowHandle window)
{
    if (kind == kRendererEmpty)
        return RCPtr<LRenderer>(new LD3D9Renderer());
    if (kind != kRendererOpenGL && kind != kRendererRaster)
        ORB_THROW_DOMAIN_ERROR();
    if (const RendererCreator standIn = StandIns()[size_t(kind)])
        return standIn(rect, window);
    if (kind == kRendererOpenGL)
        return LGLRenderer::Create(rect, window);
    return RCPtr<LRenderer>(new LGDIRenderer());
}

void LRenderer::RegisterCreator(int32_t kind, RendererCreator creator)
{
    // Other kinds are ignored; registering null brings back the built-in back end.
    if (kind == kRendererOpenGL || kind == kRendererRaster)
        StandIns()[size_t(kind)] = creator;
}

LRenderContextInfo* LRenderer::GetTopContext() const
{
    const uint32_t count = mContexts.GetCount();
    // The most recently started context.
    return count == 0 ? nullptr : mContexts.GetAt(count - 1).Get();
}

int32_t LRenderer::SetViewport(const RectT<int32_t>& viewport)
{
    if (LRenderContextInfo* context = GetTopContext())
        context->SetViewport(viewport);
    return 0;
}

int32_t LRenderer::SetStencil(const RCPtr<LStencil>& stencil)
{
    if (LRenderContextInfo* context = GetTopContext())
        context->GetState().stencil = stencil;
    return 0;
}

int32_t LRenderer::RenderStart(const RCPtr<LRenderContextInfo>& context)
{
    if (!context)
        ORB_THROW_RUNTIME_ERROR("Render context is NULL");
    // A context already anywhere on the stack is refused, not just the top one.
    for (uint32_t i = 0; i < mContexts.GetCount(); ++i)
        if (mContexts.GetAt(i).Get() == context.Get())
            ORB_THROW_RUNTIME_ERROR("Render context reentered.");
    mContexts.Append(context);
    return 0;
}

int32_t LRenderer::RenderFinish(const RCPtr<LRenderContextInfo>& context)
{
    // Only the top context may finish, so starts and finishes nest strictly.
    if (GetTopContext() == nullptr || GetTopContext() != context.Get())
        ORB_THROW_RUNTIME_ERROR("RenderFinish context does not match RenderStart context");
    mContexts.Remove(mContexts.GetCount() - 1, 1);
    return 0;
}

void LRenderer::FillAndStrokeRect(const RectT<int32_t>& rect, const RGBAColor& fill, const RGBAColor& stroke,
                                  float lineWidth)
{
    // A zero or negative alpha skips that part.
    if (fill.alpha > 0.0f)
        FillRect(rect, fill, true);
    if (stroke.alpha > 0.0f)
        StrokeRect(rect, stroke, lineWidth);
}

void LRenderer::PushStateTranslate(const PointT<double>& offset)
{
    LRenderContextInfo* context = GetTopContext();
    if (context == nullptr)
        return;
    context->GetSavedStates().push_back(context->GetState());
    PointT<double> rounded = offset;
    rounded.Round();
    Translate(rounded);
    RenderState& state = context->GetState();
    // The clip moves opposite to the origin so it stays in place: clip x 100 with offset 10.4
    // rounds to 10, moving the origin by 10 and the clip to 90.
    state.clip.x -= rounded.x;
    state.clip.y -= rounded.y;
}

void LRenderer::PushClip(const RectT<double>& originRect, const RectT<double>& clipRect,
                         const RCPtr<LStencil>& stencil, bool nested)
{
    LRenderContextInfo* context = GetTopContext();
    if (context == nullptr)
        return;
    PointT<double> origin(originRect.x, originRect.y);
    if (!nested)
    {
        // Not nested: originRect is taken relative to the current origin, so with origin x 3 and
        // originRect x 10.6 the step is round(7.6) = 8 and the new origin is 11.
        origin.x -= context->GetState().originX;
        origin.y -= context->GetState().originY;
    }
    origin.Round();
    // Saved before the clip changes, so PopState brings back the previous clip.
    context->GetSavedStates().push_back(context->GetState());
    RectT<double> clip = clipRect;
    if (nested)
    {
        // Nested: the clip is narrowed by originRect and the current clip, all still in the old
        // coordinates; a non-nested clip replaces the old one as given.
        RectT<double>::Intersect(clip, clip, originRect);
        RectT<double>::Intersect(clip, clip, context->GetState().clip);
    }
    clip.SnapToPixels();
    SetClipRect(clip);
    Translate(origin);
    RenderState& state = context->GetState();
    if (nested)
    {
        // Moves the nested clip into the new origin's coordinates.
        state.clip.x -= origin.x;
        state.clip.y -= origin.y;
    }
    if (stencil)
    {
        // With a stencil already set, a CreateSameSize of the given one is used in its place.
        if (state.stencilSet)
            SetStencil(stencil->CreateSameSize());
        else
        {
            SetStencil(stencil);
            state.stencilSet = true;
        }
    }
}

void LRenderer::PushState()
{
    if (LRenderContextInfo* context = GetTopContext())
        context->GetSavedStates().push_back(context->GetState());
}

void LRenderer::PopState()
{
    LRenderContextInfo* context = GetTopContext();
    if (context == nullptr || context->GetSavedStates().empty())
        return;
    const RenderState saved = std::move(context->GetSavedStates().back());
    context->GetSavedStates().pop_back();
    // The origin is restored by translating by the difference: saved (5,5) against current (12,9)
    // gives Translate(-7,-4).
    Translate(PointT<double>(saved.originX - context->GetState().originX,
                             saved.originY - context->GetState().originY));
    context->GetState().opacity = saved.opacity;
    SetClipRect(saved.clip);
    SetStencil(saved.stencil);
    context->GetState().stencilSet = saved.stencilSet;
}

void LRenderer::SetClipRect(const RectT<double>& clip)
{
    if (LRenderContextInfo* context = GetTopContext())
        context->GetState().clip = clip;
}

void LRenderer::Translate(const PointT<double>& offset)
{
    if (LRenderContextInfo* context = GetTopContext())
    {
        context->GetState().originX += offset.x;
        context->GetState().originY += offset.y;
    }
}

CAutoClip::CAutoClip(const RCPtr<LRenderer>& renderer, const RectT<double>& originRect,
                     const RectT<double>& clipRect, const RCPtr<LStencil>& stencil, bool nested)
    : mRenderer(renderer)
{
    mRenderer->PushClip(originRect, clipRect, stencil, nested);
}

CAutoClip::CAutoClip(const RCPtr<LRenderer>& renderer, const ClipSpec& spec) : mRenderer(renderer)
{
    switch (spec.flavor)
    {
    case ClipSpec::kPushState:
        mRenderer->PushState();
        break;
    case ClipSpec::kPushClip:
        mRenderer->PushClip(spec.originRect, spec.clipRect, spec.stencil, spec.nested);
        break;
    case ClipSpec::kPushStateTranslate:
        mRenderer->PushStateTranslate(spec.offset);
        break;
    default:
        // Nothing was pushed, and the renderer reference is dropped before the throw.
        mRenderer = nullptr;
        ORB_THROW_RUNTIME_ERROR("Unknown PushClip flavor");
    }
}

CAutoClip::~CAutoClip()
{
    // Pops only when a push was made.
    if (mRenderer)
        mRenderer->PopState();
}

} // namespace Orb
