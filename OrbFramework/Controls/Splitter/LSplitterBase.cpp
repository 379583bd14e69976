/*
 * Lets the user drag a bar along one axis and turns the motion into a new size for the sibling
 * named by the bar's position. BeginDrag finds that sibling and temporarily pins the bar at its
 * current client position. It then narrows the allowed travel [mDragMin, mDragMax] using the
 * min/max sizes of that sibling and of the later-ordered siblings that name the bar. OnDragMoved
 * grows or shrinks the sibling by the drag delta, and EndDrag puts back the bar's reference to the
 * sibling. OnSize uses the same limits to pull the bar back in range after the parent changes
 * size.
 */
#include "OrbFramework/Controls/Splitter/LSplitterBase.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
constexpr int32_t kMoveAndScrollParent = 3;
constexpr int32_t kDragAlongX = 1;
constexpr int32_t kDragAlongY = 2;
constexpr double kSizeTolerance = 2.220446049250313e-15;

double AxisValue(const PointD& point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}
} // namespace

LSplitterBase::LSplitterBase(LControl* parent, const WString& name, int32_t orientation)
    : LControl(parent, name), mOrientation(orientation)
{
}

int32_t LSplitterBase::Initialize()
{
    const int32_t result = LControl::Initialize();
    // A horizontal bar gets a north-south cursor and a vertical bar an east-west one.
    SetCursor(GetUICursor(mOrientation == 0 ? UICursorName::SizeNS : UICursorName::SizeWE));
    return result;
}

RCPtr<LControl> LSplitterBase::FindNamedSibling() const
{
    LControl* parent = GetParent();
    if (parent == nullptr || !mLayout)
        return nullptr;
    // Only a position that refers to a sibling counts, and the bar never counts as its own
    // sibling.
    const PositionSpec& position = mLayout->Position(GetAxis());
    if (position.referenceKind != PositionToSibling)
        return nullptr;
    const RCPtr<LControl> sibling = parent->FindChildByName(position.referenceName);
    return sibling.Get() == this ? nullptr : sibling;
}

void LSplitterBase::LimitByPrevious(LControl& previous, double position, double& low, double& high) const
{
    const int32_t axis = GetAxis();
    const double s = previous.GetLayout() ? previous.GetLayout()->Size(axis).abs : 0.0;
    const double m = AxisValue(previous.GetMinimumSize(), axis);
    const double maximum = AxisValue(previous.GetMaximumSize(), axis);
    // Moving the bar back shrinks the previous control down to its minimum. For example, position
    // 200, size 150 and minimum 50 give low 100; a maximum of 300 gives high 350. A maximum of 0
    // or less means no upper bound.
    low = std::max(low, position - (s - m));
    if (maximum > 0.0)
        high = std::min(high, position + (maximum - s));
}

void LSplitterBase::LimitByFollowers(double position, bool clampedOnly, double& low, double& high)
{
    LControl* parent = GetParent();
    if (parent == nullptr || !mLayout)
        return;
    const int32_t axis = GetAxis();
    const int32_t order = mLayout->GetLayoutOrder();
    ChildControlList& siblings = parent->GetChildren();
    for (uint32_t i = 0; i < siblings.GetCount(); ++i)
    {
        const RCPtr<LControl> follower = siblings.GetAt(i);
        const RCPtr<LLayoutDescriptor>& layout = follower->GetLayout();
        // Only siblings laid out after the bar can follow it.
        if (follower.Get() == this || !layout || layout->GetLayoutOrder() <= order)
            continue;
        const PositionSpec& p = layout->Position(axis);
        const SizeSpec& z = layout->Size(axis);
        const bool sizeNamesBar = z.referenceKind == SizeToSibling && z.referenceName == GetName();
        // A position that names the bar does not count when the follower's size refers to itself.
        const bool positionNamesBar = p.referenceKind == PositionToSibling && p.referenceName == GetName() &&
                                      z.referenceKind != SizeToSelf;
        if (!sizeNamesBar && !positionNamesBar)
            continue;
        double t = AxisValue(PointD(follower->GetWidth(), follower->GetHeight()), axis);
        if (clampedOnly)
        {
            RectD rect;
            follower->ComputeLayoutRect(layout.Get(), parent, RectD(), PointD(), PointD(), rect);
            PointD origin(rect.x, rect.y);
            PointD size(rect.width, rect.height);
            const double unclamped = AxisValue(size, axis);
            follower->ApplyLayoutMinSize(origin, size);
            follower->ApplyLayoutMaxSize(origin, size);
            // In clamped-only mode, followers whose limits change nothing (within the tolerance)
            // set no bound; the others are measured by their unclamped size.
            if (std::fabs(AxisValue(size, axis) - unclamped) < kSizeTolerance)
                continue;
            t = unclamped;
        }
        const double m = AxisValue(follower->GetMinimumSize(), axis);
        const double maximum = AxisValue(follower->GetMaximumSize(), axis);
        // A nonzero relative part marks the follower as lying beyond the bar.
        const float rel = sizeNamesBar ? z.rel : p.rel;
        if (rel != 0.0f)
        {
            // Beyond the bar: it shrinks as the bar advances.
            high = std::min(high, position + (t - m));
            if (maximum > 0.0)
                low = std::max(low, position - (maximum - t));
        }
        else
        {
            // Before the bar: it grows as the bar advances.
            low = std::max(low, position - (t - m));
            if (maximum > 0.0)
                high = std::min(high, position + (maximum - t));
        }
    }
}

int32_t LSplitterBase::BeginDrag()
{
    const int32_t axis = GetAxis();
    // Bounds start open and are narrowed by the previous control and the followers.
    mDragMin = 0.0;
    mDragMax = kUnbounded;
    const double position = AxisValue(PointD(GetX(), GetY()), axis);
    mDragStartPosition = position;
    mPreviousControl = FindNamedSibling();
    if (mPreviousControl && mLayout)
    {
        PositionSpec own;
        SizeSpec ownSize;
        mLayout->GetLayout(axis, own, ownSize);
        mSavedPositionAbs = own.abs;
        mSavedPositionRel = own.rel;
        // Pins the bar to its current client position so that resizing the previous control during
        // the drag does not move it again; EndDrag puts back the saved reference.
        own.referenceKind = PositionToClient;
        own.rel = 0.0f;
        own.abs = position;
        SetLayout(axis, own, ownSize);
        // The size at the start of the drag; OnDragMoved adds the whole drag delta to it.
        mPreviousSizeAbs =
            mPreviousControl->GetLayout() ? mPreviousControl->GetLayout()->Size(axis).abs : 0.0;
        LimitByPrevious(*mPreviousControl, position, mDragMin, mDragMax);
    }
    LimitByFollowers(position, false, mDragMin, mDragMax);
    return LControl::BeginDrag();
}

int32_t LSplitterBase::AdjustDragRect(RectD& rect)
{
    // The press point may travel so far that the bar stays within [dragMin, dragMax].
    const double press = AxisValue(mPressPoint, GetAxis());
    // Turns the bar's range into a range for the press point. For example, min 100, max 400, start
    // 200 and press 5 give a start of -95 and an extent of 300.
    const double start = mDragMin - mDragStartPosition + press;
    const double extent = mDragMax - mDragMin;
    if (GetAxis() == 0)
    {
        rect.x = start;
        rect.width = extent;
    }
    else
    {
        rect.y = start;
        rect.height = extent;
    }
    return S_OK;
}

int32_t LSplitterBase::OnDragMoved(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    if (mPreviousControl && mPreviousControl->GetLayout())
    {
        const int32_t axis = GetAxis();
        PositionSpec position;
        SizeSpec size;
        mPreviousControl->GetLayout()->GetLayout(axis, position, size);
        size.abs = mPreviousSizeAbs + AxisValue(mDragDelta, axis);
        mPreviousControl->SetLayout(axis, position, size);
    }
    return LControl::OnDragMoved(param);
}

int32_t LSplitterBase::EndDrag()
{
    if (mPreviousControl && mLayout)
    {
        const int32_t axis = GetAxis();
        PositionSpec own;
        SizeSpec ownSize;
        mLayout->GetLayout(axis, own, ownSize);
        // Goes back to following the previous control, which now carries the new size, so the bar
        // stays where it was dropped.
        own.referenceKind = PositionToSibling;
        own.rel = mSavedPositionRel;
        own.abs = mSavedPositionAbs;
        SetLayout(axis, own, ownSize);
    }
    return LControl::EndDrag();
}

int32_t LSplitterBase::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const uint32_t previous = conditions ? conditions->GetPrevious() : 0;
    const uint32_t current = conditions ? conditions->GetCurrent() : 0;
    if ((current & kConditionDragLeft) != 0 && (previous & kConditionDragLeft) == 0)
        SetDragMode(kMoveAndScrollParent, mOrientation == 0 ? kDragAlongY : kDragAlongX);
    else if ((current & kConditionDragLeft) == 0 && (previous & kConditionDragLeft) != 0)
        mPreviousControl.Reset();
    UpdateLook();
    return LControl::OnConditionsChanged(conditions);
}

void LSplitterBase::UpdateLook()
{
    if (!IsEnabledInChain(true))
    {
        // Disabled shows look 6; otherwise 0 to 2 by capture and hover, plus 3 with focus.
        ShowLook(6);
        return;
    }
    int32_t look = 0;
    if (mCapture && mDrag[0])
        look = mHover ? 2 : 1;
    else if (mHover && !mCapture)
        look = 1;
    ShowLook(look + (HasFocus() ? 3 : 0));
}

int32_t LSplitterBase::OnSize(int32_t width, int32_t height)
{
    const RCPtr<LControl> hold(this);
    LControl::OnSize(width, height);
    if (!mLayout)
        return S_OK;
    const int32_t axis = GetAxis();
    const double position = AxisValue(PointD(GetX(), GetY()), axis);
    double low = 0.0;
    double high = kUnbounded;
    const RCPtr<LControl> previous = FindNamedSibling();
    if (previous)
    {
        low = 0.0;
        LimitByPrevious(*previous, position, low, high);
        // The bar's own limits are not allowed below zero here.
        low = std::max(0.0, low);
    }
    LimitByFollowers(position, true, low, high);
    // Limits that contradict each other are swapped instead of leaving an empty range.
    if (low > high)
        std::swap(low, high);
    double target = position;
    if (position < low)
        target = low;
    else if (position > high)
        target = high;
    if (target != position && previous && previous->GetLayout())
    {
        PositionSpec p;
        SizeSpec size;
        previous->GetLayout()->GetLayout(axis, p, size);
        // The bar is not moved directly; the previous control's size changes by the overshoot. For
        // example, position 300 and high 260 shrink it by 40.
        size.abs += target - position;
        previous->SetLayout(axis, p, size);
    }
    return S_OK;
}

} // namespace Orb
