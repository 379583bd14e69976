// Dragging: moving and resizing inside the parent, drag and drop with drop targets, the kinetic pan
// with its fling, and the auto-scroll of the parent or the drop target near the edges.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
// Bound for pointer coordinates before they are used as doubles.
constexpr double kUnbounded = 4503599627370496.0; // 2^52
// Depth in pixels of the edge bands that trigger auto-scroll.
constexpr double kBand = 30.0;

// Bits of mDragFlags: kDragX and kDragY move an axis, the edge bits choose the edge that a resize
// moves; the edge bits also serve as directions from GetDropAutoScrollDirections.
enum DragFlag : int32_t
{
    kDragX = 0x01,
    kDragY = 0x02,
    kDragRight = 0x04,
    kDragLeft = 0x08,
    kDragTop = 0x10,
    kDragBottom = 0x20,
};

// Auto-scroll flags, one per edge.
enum AutoScrollFlag : uint32_t
{
    kScrollLeft = 1,
    kScrollRight = 2,
    kScrollTop = 4,
    kScrollBottom = 8,
};

// Rounds toward zero, so -2.7 gives -2.
double Truncate(double value)
{
    return std::trunc(value);
}
} // namespace

// Stored unchecked. Modes used below: 0 moves nothing, 1 drag and drop, 2 and 3 move, 4 and 5
// resize, 3 and 5 also auto-scroll near the edges, 6 pans with kinetic scrolling.
int32_t LControl::SetDragMode(int32_t mode, int32_t flags)
{
    mDragMode = mode;
    mDragFlags = flags;
    return S_OK;
}

int32_t LControl::BeginDrag()
{
    // Without mDrag[0] only the start layout is saved.
    if (mDrag[0])
    {
        mDragStartSize = PointD(mRect.width, mRect.height);
        mDragStartParentScroll = mParent ? mParent->mScrollOffset : PointD();
        if (mDragMode == 1 && mLayout)
        {
            mDropTarget.Reset();
            // Drag and drop unclips the control and docks each undocked axis at its position less
            // the parent's scroll; e.g. x 250 with parent scroll 100 docks at 150. EndDrag
            // reverses both.
            mDragWasUnclipped = !LayoutClipToParent();
            SetClipToParent(false);
            for (int32_t axis = 0; axis < 2; ++axis)
            {
                PositionSpec position;
                SizeSpec size;
                mLayout->GetLayout(axis, position, size);
                mDragDockedAtStart[axis] = position.docked;
                if (!position.docked)
                {
                    position.docked = true;
                    position.abs =
                        (axis == 0 ? mRect.x : mRect.y) - (mParent ? mParent->mScrollOffset[axis] : 0.0);
                    SetLayout(axis, position, size);
                }
            }
        }
    }
    SaveDragStartLayout();
    return S_OK;
}

void LControl::SaveDragStartLayout()
{
    if (!mLayout)
        return;
    // Indices 0 and 1 hold the positions, 2 and 3 the sizes, as ApplyDragStep reads them.
    mDragStartLayout[0] = mLayout->Position(0).abs;
    mDragStartLayout[1] = mLayout->Position(1).abs;
    mDragStartLayout[2] = mLayout->Size(0).abs;
    mDragStartLayout[3] = mLayout->Size(1).abs;
}

int32_t LControl::RebaseDrag()
{
    // Moves the press point by the last delta and records new start values, so later steps measure
    // from the current state instead of the original press.
    mPressPoint.x += mDragDelta.x;
    mPressPoint.y += mDragDelta.y;
    mDragStartSize = PointD(mRect.width, mRect.height);
    mDragStartParentScroll = mParent ? mParent->mScrollOffset : PointD();
    SaveDragStartLayout();
    return S_OK;
}

int32_t LControl::DragMoveResize(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    // Modes 1 to 5 measure against the parent; a parentless control has nothing to move in.
    if (!mParent && mDragMode >= 1 && mDragMode <= 5)
        return E_FAIL;
    const RCPtr<LControl> hold(this);
    // Pointer in this control's coordinates; dx and dy take it into the parent's frame through
    // mRect and subtract mPressPoint.
    const PointD pointer(std::clamp(double(param->GetX()), -kUnbounded, kUnbounded),
                         std::clamp(double(param->GetY()), -kUnbounded, kUnbounded));
    double dx = mRect.x + pointer.x - mPressPoint.x;
    double dy = mRect.y + pointer.y - mPressPoint.y;
    double ax = 0.0;
    double ay = 0.0;
    uint32_t autoFlags = 0;
    // Auto-scroll acts on the parent unless UpdateDropTarget replaces this with the drop target.
    LControl* scrolled = mParent.Get();
    // The pointer in the window, taken before this step moves the control: afterwards the control's
    // origin no longer matches the point the event was given in.
    const PointD pointerInWindow(GetRootPosition().x + pointer.x, GetRootPosition().y + pointer.y);
    const bool xAxisScrolls = (mDragFlags & (kDragX | kDragRight | kDragLeft)) != 0;
    const bool yAxisScrolls = (mDragFlags & (kDragY | kDragTop | kDragBottom)) != 0;
    // Modes other than 1 are limited to the parent's visible area (client rectangle shifted by the
    // parent's scroll), which AdjustDragRect may narrow.
    if (mDragMode != 1 && mParent)
    {
        const RectD c = mParent->GetClientSize();
        const PointD& parentScroll = mParent->mScrollOffset;
        const RectD visible(parentScroll.x + c.x, parentScroll.y + c.y, c.width, c.height);
        RectD adjusted = visible;
        AdjustDragRect(adjusted);
        double xLow = adjusted.x - mPressPoint.x;
        double xHigh = adjusted.x + adjusted.width - mPressPoint.x;
        double yLow = adjusted.y - mPressPoint.y;
        double yHigh = adjusted.y + adjusted.height - mPressPoint.y;
        if (mDragMode == 4 || mDragMode == 5)
        {
            // Keeps a resized width at least 1: with a start width of 80, a xLow of -100 becomes
            // -79, and 80 + -79 = 1; the left-edge case caps xHigh at width - 1 for the same
            // reason.
            if ((mDragFlags & kDragRight) != 0)
            {
                if (xLow <= -mDragStartSize.x)
                    xLow = 1.0 - mDragStartSize.x;
            }
            else if ((mDragFlags & kDragLeft) != 0 && mDragStartSize.x <= xHigh)
            {
                xHigh = mDragStartSize.x - 1.0;
            }
            if ((mDragFlags & kDragBottom) != 0)
            {
                if (yLow <= -mDragStartSize.y)
                    yLow = 1.0 - mDragStartSize.y;
            }
            else if ((mDragFlags & kDragTop) != 0 && mDragStartSize.y <= yHigh)
            {
                yHigh = mDragStartSize.y - 1.0;
            }
        }
        if (mDragMode == 3 || mDragMode == 5)
        {
            // The pointer in the parent's coordinates chooses the band: the near band when it lies
            // in the first half of the client area, otherwise the far band.
            PointD q = pointer;
            mParent->ConvertPointFrom(this, q);
            // The band along the visible area's near or far edge, per axis, against the area before any
            // narrowing by AdjustDragRect: how deep the displacement lies in it.
            const auto band = [&](int32_t axis, double displacement, double& amount, uint32_t nearFlag,
                                  uint32_t farFlag, bool scrolls)
            {
                const double start = axis == 0 ? visible.x : visible.y;
                const double extent = axis == 0 ? visible.width : visible.height;
                const double client = axis == 0 ? c.width : c.height;
                const double adjustedStart = axis == 0 ? adjusted.x : adjusted.y;
                const double adjustedExtent = axis == 0 ? adjusted.width : adjusted.height;
                const double lo = start - mPressPoint[axis];
                const double hi = start + extent - mPressPoint[axis];
                if (parentScroll[axis] + q[axis] <= start + client * 0.5)
                {
                    // The band narrows by how far the truncated visible start lies past the
                    // adjusted start; equal rectangles give 30, a start of 0 against an adjusted
                    // start of -10 gives 20.
                    const double width =
                        std::clamp(kBand - Truncate(Truncate(start) - adjustedStart), 0.0, kBand);
                    // amount is how deep dx lies in the band; the flag is set only for an axis
                    // whose drag flags allow it.
                    if (displacement <= lo + width)
                    {
                        amount = lo + width - displacement;
                        if (scrolls)
                            autoFlags |= nearFlag;
                    }
                    return;
                }
                const double width = std::clamp(
                    Truncate(client + start) - Truncate(adjustedExtent + adjustedStart) + kBand, 0.0, kBand);
                if (displacement >= hi - width)
                {
                    amount = displacement - (hi - width);
                    if (scrolls)
                        autoFlags |= farFlag;
                }
            };
            band(0, dx, ax, kScrollLeft, kScrollRight, xAxisScrolls);
            band(1, dy, ay, kScrollTop, kScrollBottom, yAxisScrolls);
        }
        // A displacement that had to be clamped stops auto-scroll on its axis. Mode 1 skips this
        // block, so its dx and dy stay unlimited.
        if (mDragMode < 6)
        {
            const double limitedX = std::clamp(dx, std::min(xLow, xHigh), std::max(xLow, xHigh));
            const double limitedY = std::clamp(dy, std::min(yLow, yHigh), std::max(yLow, yHigh));
            if (limitedX != dx)
                autoFlags &= ~uint32_t(kScrollLeft | kScrollRight);
            if (limitedY != dy)
                autoFlags &= ~uint32_t(kScrollTop | kScrollBottom);
            dx = limitedX;
            dy = limitedY;
            mDragDelta = PointD(dx, dy);
        }
    }
    if (mDragMode == 6)
    {
        if (mParent)
        {
            const RectD extent = mParent->GetContentExtent(this);
            // Milliseconds since the last move, as seconds; with no elapsed time no pan happens
            // and mDragDelta is not updated.
            const double dt = double(int32_t(mCurrentTime - mLastMoveTime)) / 1000.0;
            if (dt > 0.0)
            {
                const double displacement[2] = {dx, dy};
                // One move per panned axis, X first, each with the other axis as it stands.
                for (int32_t axis = 0; axis < 2; ++axis)
                {
                    // Content moves against the pointer. Velocity is averaged with the last one
                    // when that was nonzero and under 0.2 s passed: d = -12 over 0.04 s gives
                    // -300, and with -500 before gives -400.
                    const double d = mDragDelta[axis] - displacement[axis];
                    const double speed = d / dt;
                    mVelocity[axis] =
                        (mVelocity[axis] != 0.0 && dt < 0.2) ? (speed + mVelocity[axis]) / 2.0 : speed;
                    // mDragFlags must be exactly 1 for X, 2 for Y or 3 for both; other values pan
                    // neither axis.
                    const bool panned = mDragFlags == 3 || (axis == 0 ? mDragFlags == 1 : mDragFlags == 2);
                    if (panned && d != 0.0)
                    {
                        const double low = axis == 0 ? extent.x : extent.y;
                        const double high = low + (axis == 0 ? extent.width : extent.height);
                        PointD offset = mScrollOffset;
                        // The new offset is kept within the content extent the parent reports for
                        // this control.
                        offset[axis] = std::clamp(offset[axis] + d, low, high);
                        SetScrollOffset(offset);
                    }
                }
                mDragDelta = PointD(dx, dy);
            }
        }
    }
    else if (mDragMode >= 1)
    {
        // Mode 0 moves nothing: a drag in it only changes the condition flags.
        ApplyDragStep(dx, dy);
    }
    if (mDragMode == 1)
        UpdateDropTarget(pointerInWindow, ax, ay, autoFlags, scrolled);
    // Runs on every step; when no edge flag is set it stops the kinetic scroll on the scrolled
    // control.
    RunAutoScroll(scrolled, autoFlags, ax, ay);
    OnDragMoved(param);
    return S_OK;
}

void LControl::ApplyDragStep(double dx, double dy)
{
    if (!mLayout)
        return;
    // A docked position is corrected by the parent's scroll since the drag began; e.g. start 40,
    // dx 25 and 10 of scroll give 55.
    const auto scrollChange = [this](int32_t axis)
    {
        if (!mParent || !mLayout->Position(axis).docked)
            return 0.0;
        return mParent->mScrollOffset[axis] - mDragStartParentScroll[axis];
    };
    // Reads the current specs and changes only the chosen fields, so the other settings stay.
    const auto store =
        [this](int32_t axis, double positionAbs, double sizeAbs, bool setPosition, bool setSize)
    {
        PositionSpec position;
        SizeSpec size;
        mLayout->GetLayout(axis, position, size);
        if (setPosition)
            position.abs = positionAbs;
        if (setSize)
            size.abs = sizeAbs;
        SetLayout(axis, position, size);
    };
    if (mDragMode <= 3)
    {
        if ((mDragFlags & kDragX) != 0)
            store(0, mDragStartLayout[0] + dx - scrollChange(0), 0.0, true, false);
        if ((mDragFlags & kDragY) != 0)
            store(1, mDragStartLayout[1] + dy - scrollChange(1), 0.0, true, false);
        return;
    }
    // Right and bottom edges grow the size by the delta; left and top move the position and shrink
    // the size by the same amount, so the opposite edge stays put. Right wins over left, and
    // bottom over top, when both are set.
    if ((mDragFlags & kDragRight) != 0)
        store(0, 0.0, mDragStartLayout[2] + dx, false, true);
    else if ((mDragFlags & kDragLeft) != 0)
        store(0, mDragStartLayout[0] + dx - scrollChange(0), mDragStartLayout[2] - dx, true, true);
    if ((mDragFlags & kDragBottom) != 0)
        store(1, 0.0, mDragStartLayout[3] + dy, false, true);
    else if ((mDragFlags & kDragTop) != 0)
        store(1, mDragStartLayout[1] + dy - scrollChange(1), mDragStartLayout[3] - dy, true, true);
}

int32_t LControl::UpdateDropTarget(const PointD& window, double& ax, double& ay, uint32_t& autoFlags,
                                   LControl*& scrolled)
{
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (!root)
        return E_FAIL;
    // The dragged control is kept out of the hit test, so the control beneath it is found.
    mHitTestExcluded = true;
    PointI local;
    const RCPtr<LControl> under = root->HitTest(window.ToInt(), local, false);
    mHitTestExcluded = false;
    RCPtr<LControl> target;
    if (under)
    {
        under->FindDropTarget(target, this, window);
        // Keeps local in the coordinates of the target when FindDropTarget walked away from the
        // hit control.
        if (target && target != under)
        {
            PointD converted = local.ToDouble();
            target->ConvertPointFrom(under.Get(), converted);
            local = converted.ToInt();
        }
    }
    if (target == mDropTarget)
    {
        if (target)
            target->OnDragOver(this, window);
    }
    else
    {
        // The old target's kinetic scrolls stop before it is told the drag left it.
        if (const RCPtr<LControl> old = mDropTarget)
        {
            old->StopKineticScroll(0);
            old->StopKineticScroll(1);
            old->OnDragLeave(this);
        }
        mDropTarget = target;
        if (target)
        {
            root->SetCursor(GetUICursor(UICursorName::DropMove));
            target->OnDragEnter(this);
            target->OnDragOver(this, window);
        }
        else
        {
            root->SetCursor(GetUICursor(UICursorName::NoDrop));
        }
    }
    if (mDropTarget)
    {
        const uint32_t directions = mDropTarget->GetDropAutoScrollDirections(this);
        if (directions != 0)
        {
            const RectD k = mDropTarget->GetClientRect(-1);
            const PointD& o = mDropTarget->mScrollOffset;
            // Pointer in the target's content coordinates; e.g. width 400, scroll 0 and p.x 390
            // lie 20 into the far band, which RunAutoScroll turns into a speed of 315.
            const PointD p(local.x + o.x - k.x, local.y + o.y - k.y);
            // Within 30 pixels of a visible edge of the target, on the sides it scrolls by itself.
            const auto edge = [&](int32_t axis, double& amount, int32_t nearEdge, uint32_t nearFlag,
                                  int32_t farEdge, uint32_t farFlag)
            {
                const double extent = axis == 0 ? k.width : k.height;
                // The far edge is tested first; the amount is set even on a side the target does
                // not scroll, but the flag is not.
                if (p[axis] >= o[axis] + extent - kBand)
                {
                    amount = p[axis] - (o[axis] + extent - kBand);
                    if ((directions & uint32_t(farEdge)) != 0)
                        autoFlags |= farFlag;
                }
                else if (p[axis] <= o[axis] + kBand)
                {
                    amount = o[axis] + kBand - p[axis];
                    if ((directions & uint32_t(nearEdge)) != 0)
                        autoFlags |= nearFlag;
                }
            };
            edge(0, ax, kDragLeft, kScrollLeft, kDragRight, kScrollRight);
            edge(1, ay, kDragTop, kScrollTop, kDragBottom, kScrollBottom);
        }
        // Auto-scroll now acts on the drop target instead of the parent.
        scrolled = mDropTarget.Get();
    }
    return S_OK;
}

void LControl::RunAutoScroll(LControl* scrolled, uint32_t autoFlags, double ax, double ay)
{
    if (scrolled == nullptr)
        return;
    const RCPtr<LControl> target(scrolled);
    if (autoFlags == 0)
    {
        target->StopKineticScroll(0);
        target->StopKineticScroll(1);
        return;
    }
    const RectD extent = target->GetContentExtent(this);
    const auto axisMotion = [&](int32_t axis, uint32_t towardsStart, uint32_t towardsEnd, double amount)
    {
        if ((autoFlags & (towardsStart | towardsEnd)) == 0)
        {
            target->StopKineticScroll(axis);
            return;
        }
        // Speed grows with the depth in the band: 0 gives 15, 20 gives 315; its sign follows the
        // flagged direction.
        const double speed = (amount + 1.0) * 15.0;
        const double low = axis == 0 ? extent.x : extent.y;
        const double high = low + (axis == 0 ? extent.width : extent.height);
        target->StartKineticScroll(axis, (autoFlags & towardsEnd) != 0 ? speed : -speed, high, low, this);
    };
    axisMotion(0, kScrollLeft, kScrollRight, ax);
    axisMotion(1, kScrollTop, kScrollBottom, ay);
}

void LControl::StartFling()
{
    mReleaseTime = NowMilliseconds();
    // A release more than 100 ms after the last move starts no fling.
    if (mReleaseTime - mLastMoveTime >= 100u)
        return;
    const RectD extent = GetContentExtent(this);
    // Only an axis that mDragFlags pans, moving at 1000 or more per second, is flung, with the
    // content width or height as its limit.
    if ((mDragFlags == 1 || mDragFlags == 3) && std::fabs(mVelocity.x) >= 1000.0)
    {
        StartKineticScroll(0, mVelocity.x, extent.width, 0.0, nullptr);
        mKinetic[0].fling = true;
    }
    if ((mDragFlags == 2 || mDragFlags == 3) && std::fabs(mVelocity.y) >= 1000.0)
    {
        StartKineticScroll(1, mVelocity.y, extent.height, 0.0, nullptr);
        mKinetic[1].fling = true;
    }
}

int32_t LControl::EndDrag()
{
    // Modes other than drag and drop only stop any auto-scroll they started on the parent.
    if (mDragMode != 1)
    {
        if (mParent)
        {
            const RCPtr<LControl> parent = mParent;
            parent->StopKineticScroll(0);
            parent->StopKineticScroll(1);
        }
        return S_OK;
    }
    const RCPtr<LControl> hold(this);
    if (const RCPtr<IRootWindowServices> root = GetRootWindow())
        root->SetCursor(GetUICursor(UICursorName::Default));
    // Clipping comes back only if the control clipped before BeginDrag turned it off.
    if (!mDragWasUnclipped)
        SetClipToParent(true);
    if (mLayout)
    {
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            // Only axes that BeginDrag docked are undocked, with the parent's scroll added back to
            // their position.
            if (mDragDockedAtStart[axis])
                continue;
            PositionSpec position;
            SizeSpec size;
            mLayout->GetLayout(axis, position, size);
            position.docked = false;
            position.abs += mParent ? mParent->mScrollOffset[axis] : 0.0;
            SetLayout(axis, position, size);
        }
    }
    if (const RCPtr<LControl> target = mDropTarget)
    {
        target->StopKineticScroll(0);
        target->StopKineticScroll(1);
        // Drop comes before OnDragLeave, and the target is forgotten afterwards.
        target->Drop(this);
        target->OnDragLeave(this);
        mDropTarget.Reset();
    }
    return S_OK;
}

int32_t LControl::FindDropTarget(RCPtr<LControl>& out, LControl* dragged, const PointD& point)
{
    // Walks from the hit control: a clipping candidate passes to its parent; an unclipping one,
    // which can lie outside its parent, is hit-tested past with it, every candidate passed and the
    // dragged control excluded. Ends at a control that accepts the drop or at null.
    RCPtr<LControl> candidate(this);
    std::vector<RCPtr<LControl>> passed;
    while (candidate && !candidate->CanAcceptDrop(dragged))
    {
        if (candidate->LayoutClipToParent())
        {
            candidate = RCPtr<LControl>(candidate->mParent.Get());
            continue;
        }
        passed.push_back(candidate);
        if (dragged != nullptr)
            dragged->mHitTestExcluded = true;
        for (const RCPtr<LControl>& control : passed)
            control->mHitTestExcluded = true;
        const RCPtr<IRootWindowServices> root = GetRootWindow();
        PointI local;
        candidate = root ? root->HitTest(point.ToInt(), local, true) : nullptr;
        if (dragged != nullptr)
            dragged->mHitTestExcluded = false;
        for (const RCPtr<LControl>& control : passed)
            control->mHitTestExcluded = false;
    }
    out = candidate;
    return S_OK;
}

int32_t LControl::OnDragMoved(const ConstRCPtr<LPointWithModifiersParam>&)
{
    return S_OK;
}
// By default a control accepts no drop, so FindDropTarget keeps looking.
bool LControl::CanAcceptDrop(LControl*)
{
    return false;
}
uint32_t LControl::GetDropAutoScrollDirections(LControl*)
{
    return 0;
}
int32_t LControl::AdjustDragRect(RectD&)
{
    return S_OK;
}
int32_t LControl::OnDragEnter(LControl*)
{
    return S_OK;
}
int32_t LControl::OnDragOver(LControl*, const PointD&)
{
    return S_OK;
}
int32_t LControl::OnDragLeave(LControl*)
{
    return S_OK;
}
// The base refuses the drop.
int32_t LControl::Drop(LControl*)
{
    return E_FAIL;
}

} // namespace Orb
