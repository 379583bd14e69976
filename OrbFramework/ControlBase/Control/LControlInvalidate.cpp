// Invalidation: a changed rectangle travels up the tree, clipped by every ancestor as long as the
// controls on the way are clipped to their parents, into the root window's dirty region.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"

namespace Orb
{

namespace
{
constexpr double kTiny = 2.220446049250313e-16; // 2^-52

// The process-wide list of InvalidateFloatingDescendants, made on first use and kept to the end.
RCPtrArray<LControl>& FloatingScratchList()
{
    static auto* list = new RCPtrArray<LControl>();
    return *list;
}
} // namespace

int32_t LControl::InvalidateLocal(const RectD& rect, bool clip)
{
    // The rectangle's place in the window is read only at a top that has a window: a tree still being
    // built (no window yet) is walked up for the answer alone.
    const PointD origin = HasRootWindow() ? GetRootPosition() : PointD();
    return InvalidateRect(RectD(rect.x + origin.x, rect.y + origin.y, rect.width, rect.height), clip, rect);
}

bool LControl::HasRootWindow() const
{
    const LControl* control = this;
    while (control->mParent)
        control = control->mParent.Get();
    return bool(control->mRootWindow);
}

int32_t LControl::InvalidateRect(const RectD& rootRect, bool clip, const RectD& localRect)
{
    if (IsHidden())
        return 1;
    RectD local = localRect;
    const RectD client = mParent ? mParent->GetClientRect(-1) : RectD();
    if (clip && LayoutClipToParent())
    {
        RectD area;
        if (mParent)
        {
            // The parent's whole area, in this control's coordinates.
            area = RectD(-(client.x + mRect.x - mParent->mScrollOffset.x),
                         -(client.y + mRect.y - mParent->mScrollOffset.y), mParent->mRect.width,
                         mParent->mRect.height);
        }
        else if (mRootWindow)
        {
            const PointI size = mRootWindow->GetClientSize();
            area = RectD(-mRect.x, -mRect.y, size.x, size.y);
        }
        else
        {
            area = RectD(0, 0, mRect.width, mRect.height);
        }
        if (!RectD::Intersect(local, local, area))
            return 1;
    }
    else
    {
        clip = false;
    }
    if (mParent)
    {
        local.x += client.x + mRect.x - mParent->mScrollOffset.x;
        local.y += client.y + mRect.y - mParent->mScrollOffset.y;
        return mParent->InvalidateRect(rootRect, clip, local);
    }
    if (!mRootWindow)
        return S_OK;
    RectD dirty = rootRect;
    if (clip)
    {
        RectD placed(local.x + mRect.x, local.y + mRect.y, local.width, local.height);
        if (!RectD::Intersect(dirty, rootRect, placed))
            return S_OK;
    }
    if (!(dirty.width > kTiny) || !(dirty.height > kTiny))
        return S_OK;
    mRootWindow->InvalidateRect(static_cast<RectI>(dirty));
    return S_OK;
}

void LControl::InvalidateFloatingDescendants()
{
    if (mUnclippedCount < 1)
    {
        if (!LayoutClipToParent())
            InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), false);
        return;
    }
    RCPtrArray<LControl>& list = FloatingScratchList();
    const uint32_t start = list.GetCount();
    CollectDescendants(list, true, true);
    for (uint32_t i = list.GetCount(); i-- > start;)
    {
        const RCPtr<LControl> control = list.GetAt(i);
        control->InvalidateLocal(RectD(0, 0, control->mRect.width, control->mRect.height),
                                 control->LayoutClipToParent());
    }
    list.Remove(start, list.GetCount() - start);
}

} // namespace Orb
