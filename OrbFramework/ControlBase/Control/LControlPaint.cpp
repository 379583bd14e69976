// Painting: a control draws its shown looks, its hooks per update rectangle and its children in paint
// order, each group in its own clip; floating children are handed to the root window's floating pass.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Look/Look.h"
#include "OrbFramework/Renderer/LRenderContextInfo.h"
#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"

#include <cmath>

namespace Orb
{

namespace
{
// Below this width or height HasArea treats a rectangle as empty, so an intersection that leaves
// only a rounding-error sliver is skipped like a disjoint one.
constexpr double kTiny = 2.220446049250313e-16; // 2^-52

// Gives the state of the renderer's top context, or null when the renderer has no context; the
// helpers below fall back to defaults in that case.
RenderState* CurrentState(LRenderer& renderer)
{
    LRenderContextInfo* context = renderer.GetTopContext();
    return context == nullptr ? nullptr : &context->GetState();
}

// Without a context this yields the clip of a default-constructed RenderState instead of failing.
RectD CurrentClip(LRenderer& renderer)
{
    const RenderState* state = CurrentState(renderer);
    return state == nullptr ? RenderState().clip : state->clip;
}

PointD CurrentOrigin(LRenderer& renderer)
{
    const RenderState* state = CurrentState(renderer);
    return state == nullptr ? PointD() : state->GetOrigin();
}

// Scales the top state's opacity in place; callers push a state first when the factor must not
// outlast one drawing step, as drawLooks does.
void MultiplyOpacity(LRenderer& renderer, float factor)
{
    if (RenderState* state = CurrentState(renderer))
        state->opacity *= factor;
}

// Both sides must strictly exceed kTiny, so zero, negative and NaN sizes all count as empty.
bool HasArea(const RectD& rect)
{
    return rect.width > kTiny && rect.height > kTiny;
}

// Runs the hook once per update rectangle, clipped to it, in the control's coordinates.
template <class Hook>
void ForEachUpdateRect(LRenderer& renderer, const RectRegion& region, const RectD& area, Hook hook)
{
    ArrayBuffer<RectI> rects;
    region.GetRects(rects);
    // Region rectangles are in the renderer's space; subtracting the current origin brings them
    // into the control's space, e.g. a rectangle at x 110 under origin 100 becomes a piece at x
    // 10.
    const PointD origin = CurrentOrigin(renderer);
    const RCPtr<LRenderer> held(&renderer);
    for (uint32_t i = 0; i < rects.GetCount(); ++i)
    {
        const RectI& r = rects.GetAt(i);
        RectD piece(r.x - origin.x, r.y - origin.y, r.width, r.height);
        if (!RectD::Intersect(piece, piece, CurrentClip(renderer)) || !HasArea(piece))
            continue;
        // The clip scope ends with each iteration, so each hook call sees only its own piece and
        // not the earlier ones.
        CAutoClip scope(held, area, piece, nullptr, true);
        hook();
    }
}
} // namespace

int32_t LControl::Paint(LRenderer& renderer, const RectRegion& region, RCPtrArray<LControl>& floating,
                        bool floatingPass)
{
    // Clipped controls belong to the normal pass and unclipped ones to the floating pass; a call
    // in the other pass is refused.
    if (floatingPass == LayoutClipToParent())
        return E_INVALIDARG;
    if (!LayoutVisible() || !(mRect.width > 0.0) || !(mRect.height > 0.0))
        return S_OK;
    RectD r = mRect;
    // Only the normal pass trims to the inherited clip; in the floating pass the whole rectangle
    // counts, because an unclipped control may lie outside its parent.
    if (!floatingPass)
        RectD::Intersect(r, r, CurrentClip(renderer));
    if (!HasArea(r))
    {
        // The control itself is clipped out, but its unclipped descendants can still show
        // elsewhere, so they are queued for the floating pass instead of being dropped.
        if (mUnclippedCount > 0)
            CollectDescendants(floating, true, false);
        return S_OK;
    }
    const RCPtr<LRenderer> held(&renderer);
    const RectD rounded(LayoutRoundRect(mRect));
    // This clip and the opacity below stay in force until the method returns, covering looks,
    // hooks and children alike.
    CAutoClip scope(held, rounded, r, nullptr, true);
    MultiplyOpacity(renderer, mOpacity);
    const RectD area(0, 0, mRect.width, mRect.height);
    // The update region is tested at the current origin; a control the region misses draws nothing
    // but still hands on its floating descendants.
    if (!region.IntersectsRectAt(area, CurrentOrigin(renderer)))
    {
        if (mUnclippedCount > 0)
            CollectDescendants(floating, true, false);
        return S_OK;
    }
    const uint32_t lookCount = mLooks.GetCount();
    // All client parts of the shown looks before any non-client part, each look at its weight.
    const auto drawLooks = [&](int32_t (LLook::*draw)(LRenderer&, const RectRegion&))
    {
        for (uint32_t i = 0; i < lookCount; ++i)
        {
            const RCPtr<LLook>& look = mLooks.GetAt(i);
            // A null look or a weight that is not positive (zero, negative or NaN) is skipped;
            // PushState and PopState keep one look's weight from scaling the next.
            if (!look || !(mLookWeights[i] > 0.0f))
                continue;
            renderer.PushState();
            MultiplyOpacity(renderer, mLookWeights[i]);
            (look.Get()->*draw)(renderer, region);
            renderer.PopState();
        }
    };
    drawLooks(&LLook::DrawClientParts);
    drawLooks(&LLook::DrawNonClientParts);
    if (mPaintsBehindChildren)
        ForEachUpdateRect(renderer, region, area, [&] { PaintBehindChildren(renderer); });
    for (uint32_t i = 0; i < lookCount; ++i)
    {
        // Label text and children are drawn once per look with positive weight, so with two shown
        // looks the children are painted twice, each time at that look's weight and inside that
        // look's client rectangle.
        if (!(mLookWeights[i] > 0.0f))
            continue;
        renderer.PushState();
        MultiplyOpacity(renderer, mLookWeights[i]);
        // A null look with a positive weight still gets its children painted, with the whole
        // control as client area.
        if (const RCPtr<LLook>& look = mLooks.GetAt(i))
        {
            const PointD textOffset = mLabelTextScrolls ? mScrollOffset : PointD();
            look->DrawLabelText(renderer, region, textOffset.x, textOffset.y);
        }
        if (mChildren.GetCount() > 0)
            PaintChildren(renderer, region, int32_t(i), floating);
        renderer.PopState();
    }
    if (mPaintsOverChildren)
        ForEachUpdateRect(renderer, region, area, [&] { PaintOverChildren(renderer); });
    for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
    {
        const RCPtr<LControl>& child = mChildren.GetAt(i, ChildControlList::kPaintOrder);
        // Only direct children are queued here; unclipped controls deeper down are queued by their
        // own parent's Paint or by CollectDescendants.
        if (!child->LayoutClipToParent() && child->LayoutVisible() && child->mRect.width > 0.0 &&
            child->mRect.height > 0.0)
            floating.Append(child);
    }
    return S_OK;
}

void LControl::PaintChildren(LRenderer& renderer, const RectRegion& region, int32_t lookIndex,
                             RCPtrArray<LControl>& floating)
{
    const RCPtr<LLook> look = GetLook(lookIndex);
    RectD client(0, 0, mRect.width, mRect.height);
    if (look)
    {
        const RectI& c = look->GetClientRect();
        client = RectD(c.x, c.y, c.width, c.height);
    }
    // Each field is rounded to a whole pixel before it becomes the children's clip.
    client = RectD(RoundToInt32(client.x), RoundToInt32(client.y), RoundToInt32(client.width),
                   RoundToInt32(client.height));
    const PointD& s = mScrollOffset;
    // The origin moves the client's top-left back by the scroll offset and grows by the same
    // amount, keeping the right and bottom edges: client (10,10,100,50) scrolled by (20,0) gives
    // (-10,10,120,50), right edge 110 both times.
    const RectD origin(client.x - s.x, client.y - s.y, client.width + s.x, client.height + s.y);
    // The paint order puts clipped children with 0, 1 and 2 docked axes ahead of unclipped ones,
    // so the three runs share one index and each starts where the previous stopped; unclipped
    // children are left for Paint's floating queue.
    uint32_t index = 0;
    PaintUndockedChildren(renderer, region, floating, origin, client, index);
    if (index < mChildren.GetCount())
        PaintPartlyDockedChildren(renderer, region, floating, origin, client, index);
    if (index < mChildren.GetCount())
        PaintFullyDockedChildren(renderer, region, floating, PointD(client.x - s.x, client.y - s.y), index);
}

int32_t LControl::PaintDockedRun(LRenderer& renderer, const RectRegion& region,
                                 RCPtrArray<LControl>& floating, const RectD& origin, const RectD& clip,
                                 int32_t dockedAxes, uint32_t& index)
{
    const uint32_t count = mChildren.GetCount();
    // The run ends at the first child that is unclipped or docked on a different number of axes.
    uint32_t end = index;
    while (end < count)
    {
        const RCPtr<LControl>& child = mChildren.GetAt(end, ChildControlList::kPaintOrder);
        if (!child->LayoutClipToParent() || child->GetDockedAxisCount() != dockedAxes)
            break;
        ++end;
    }
    const RectD current = CurrentClip(renderer);
    RectD overlap;
    // When the run's clip is empty or outside the current clip, its children are not painted, but
    // their unclipped descendants are still queued and the index still passes the run so the
    // caller moves on.
    if (!HasArea(clip) || !RectD::Intersect(overlap, clip, current))
    {
        for (uint32_t i = index; i < end; ++i)
        {
            const RCPtr<LControl>& child = mChildren.GetAt(i, ChildControlList::kPaintOrder);
            if (child->mUnclippedCount > 0)
                child->CollectDescendants(floating, true, false);
        }
        index = end;
        return S_OK;
    }
    CAutoClip scope(RCPtr<LRenderer>(&renderer), origin, clip, nullptr, true);
    for (; index < end; ++index)
        mChildren.GetAt(index, ChildControlList::kPaintOrder)->Paint(renderer, region, floating, false);
    return S_OK;
}

int32_t LControl::PaintUndockedChildren(LRenderer& renderer, const RectRegion& region,
                                        RCPtrArray<LControl>& floating, const RectD& origin,
                                        const RectD& clip, uint32_t& index)
{
    return PaintDockedRun(renderer, region, floating, origin, clip, 0, index);
}

int32_t LControl::PaintPartlyDockedChildren(LRenderer& renderer, const RectRegion& region,
                                            RCPtrArray<LControl>& floating, const RectD& origin,
                                            const RectD& clip, uint32_t& index)
{
    return PaintDockedRun(renderer, region, floating, origin, clip, 1, index);
}

int32_t LControl::PaintFullyDockedChildren(LRenderer& renderer, const RectRegion& region,
                                           RCPtrArray<LControl>& floating, const PointD& translation,
                                           uint32_t& index)
{
    // Children docked on both axes draw without the client clip: they may cover the parent's edges.
    const uint32_t count = mChildren.GetCount();
    renderer.PushStateTranslate(translation);
    while (index < count)
    {
        const RCPtr<LControl> child = mChildren.GetAt(index, ChildControlList::kPaintOrder);
        if (!child->LayoutClipToParent() || child->GetDockedAxisCount() != 2)
            break;
        child->Paint(renderer, region, floating, false);
        ++index;
    }
    renderer.PopState();
    return S_OK;
}

int32_t LControl::PaintBehindChildren(LRenderer&)
{
    return S_OK;
}

int32_t LControl::PaintOverChildren(LRenderer&)
{
    return S_OK;
}

RectD LControl::LayoutRoundRect(const RectD& rect)
{
    return RectD(RoundToInt32(rect.x), RoundToInt32(rect.y), RoundToInt32(rect.width),
                 RoundToInt32(rect.height));
}

} // namespace Orb
