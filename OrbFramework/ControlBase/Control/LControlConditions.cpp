// Condition bits and their notifications, visibility and enabled state, idle requests and the per-tick
// work: kinetic scrolling, press forwarding, deferred removals and the class's own tick.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Layout/LayoutSolver.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

// Computes a control's condition bitmask (focus, hover, capture, per-button press and drag,
// enabled, visible) and turns each change into cursor swaps, drag begin and end, named
// notifications and updates of the children. SetVisible, SetEnabled and SetForcedHover change the
// state that feeds the mask, then call UpdateConditions. Idle work is counted: RequestIdle
// subscribes OnIdle to the root's "NID_IDLE" only when the count leaves zero, and ReleaseIdle
// unsubscribes only when it returns to zero. Each active kinetic axis holds one idle request, and
// every tick steps those axes, forwards a held press to a cached child, flushes deferred removals
// and calls OnTick.
bool LControl::IsVisibleInChain(bool checkParents) const
{
    for (const LControl* control = this; control != nullptr; control = control->mParent.Get())
    {
        if (control->IsHidden())
            return false;
        if (!checkParents)
            break;
    }
    return true;
}

// Visibility is checked first, so a hidden control is never enabled; with checkParents false only
// this control's own flags count.
bool LControl::IsEnabledInChain(bool checkParents) const
{
    if (!IsVisibleInChain(checkParents))
        return false;
    for (const LControl* control = this; control != nullptr; control = control->mParent.Get())
    {
        if (!control->LayoutEnabled())
            return false;
        if (!checkParents)
            break;
    }
    return true;
}

uint32_t LControl::ComputeConditions() const
{
    uint32_t bits = 0;
    if (mHasFocus)
        bits |= kConditionHasFocus;
    if (mContainsFocus)
        bits |= kConditionContainsFocus;
    if (mHover)
        bits |= kConditionHover;
    if (mCapture)
        bits |= kConditionCapture;
    if (mPressed[0])
        bits |= kConditionPressedLeft;
    if (mPressed[1])
        bits |= kConditionPressedMiddle;
    if (mPressed[2])
        bits |= kConditionPressedRight;
    if (mDrag[0])
        bits |= kConditionDragLeft;
    if (mDrag[1])
        bits |= kConditionDragMiddle;
    if (mDrag[2])
        bits |= kConditionDragRight;
    // The parent's chain check also requires the parent chain to be visible; this control's own
    // visibility is left to the visible bit.
    if (LayoutEnabled() && (!mParent || mParent->IsEnabledInChain(true)))
        bits |= kConditionEnabled;
    if (IsVisibleInChain(true))
        bits |= kConditionVisible;
    // Forced hover sets only this bit, so SetForcedHover can drive hover notifications without
    // setting kConditionHover or swapping the cursor.
    if (mHover || mForcedHover)
        bits |= kConditionHoverOrForced;
    return bits;
}

void LControl::UpdateConditions()
{
    const uint32_t current = ComputeConditions();
    // Nothing is stored or sent when the mask is unchanged, which keeps repeated calls cheap.
    if (current == mConditions->GetCurrent())
        return;
    // Keeps this control alive while handlers and listeners run, since they may drop its last
    // outside reference.
    const RCPtr<LControl> hold(this);
    const uint32_t previous = mConditions->GetCurrent();
    mConditions->Set(previous, current, mPressPoint);
    const auto cameOn = [&](uint32_t bit) { return (previous & bit) == 0 && (current & bit) != 0; };
    const auto wentOff = [&](uint32_t bit) { return (previous & bit) != 0 && (current & bit) == 0; };
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    // The cursor is saved when hover comes on without capture and restored when hover ends outside
    // capture or capture ends outside hover, so a captured drag keeps the cursor after leaving the
    // control.
    if (mCursor != 0 && root)
    {
        if (cameOn(kConditionHover) && !mCapture)
            mSavedCursor = root->SetCursor(mCursor);
        else if ((wentOff(kConditionHover) && !mCapture) || (wentOff(kConditionCapture) && !mHover))
            root->SetCursor(mSavedCursor);
    }
    // The drag ends before listeners hear of the change, and a new drag begins only after they
    // have been told.
    if (mDragMode != 0 && wentOff(kConditionDragLeft))
        EndDrag();
    OnConditionsChanged(mConditions);
    NotifyConditionChanges(previous, current);
    if (mDragMode != 0 && cameOn(kConditionDragLeft))
        BeginDrag();
    const uint32_t changed = previous ^ current;
    // A hit test is run when the hovered control stops being visible or capture ends off the
    // control, so hover moves to whatever is now under the pointer.
    if (root && ((mHover && (changed & kConditionVisible) != 0 && !IsVisibleInChain(true) && !mCapture) ||
                 (wentOff(kConditionCapture) && !mHover)))
    {
        PointI local;
        root->HitTest(root->GetCursorPos(), local, true);
    }
    // Only enabled and visible bits depend on the parent chain, so only their changes are pushed
    // to the children, last child first.
    if ((changed & (kConditionEnabled | kConditionVisible)) != 0)
        for (uint32_t i = mChildren.GetCount(); i-- > 0;)
            mChildren.GetAt(i)->UpdateConditions();
}

void LControl::NotifyConditionChanges(uint32_t previous, uint32_t current)
{
    struct ConditionNotification
    {
        uint32_t bits;
        const char16_t* name;
    };
    // One entry can watch several bits: the left-drag notice goes out when either pressed-left or
    // drag-left flips. The general NID_CONDITION_CHANGE is always sent before any of these.
    static const ConditionNotification kNotifications[] = {
        {kConditionHasFocus, u"NID_HAS_FOCUS_CONDITION_CHANGE"},
        {kConditionContainsFocus, u"NID_CONTAINS_FOCUS_CONDITION_CHANGE"},
        {kConditionHoverOrForced, u"NID_HOVER_CONDITION_CHANGE"},
        {kConditionCapture, u"NID_CAPTURE_CONDITION_CHANGE"},
        {kConditionPressedLeft | kConditionDragLeft, u"NID_LEFT_DRAG_CONDITION_CHANGE"},
        {kConditionPressedMiddle | kConditionDragMiddle, u"NID_MIDDLE_DRAG_CONDITION_CHANGE"},
        {kConditionPressedRight | kConditionDragRight, u"NID_RIGHT_DRAG_CONDITION_CHANGE"},
        {kConditionEnabled, u"NID_ENABLED_CONDITION_CHANGE"},
        {kConditionVisible, u"NID_VISIBLITY_CONDITION_CHANGE"},
    };
    DistributeNotification(u"NID_CONDITION_CHANGE", mConditions);
    const uint32_t changed = previous ^ current;
    for (const ConditionNotification& entry : kNotifications)
        if ((changed & entry.bits) != 0)
            DistributeNotification(entry.name, mConditions);
}

int32_t LControl::OnConditionsChanged(const RCPtr<LConditionsParam>&)
{
    return S_OK;
}

void LControl::SetForcedHover(bool forced)
{
    if (forced == mForcedHover)
        return;
    mForcedHover = forced;
    UpdateConditions();
}

bool LControl::HasParentWithFocus() const
{
    return mParent && mParent->mHasFocus;
}

bool LControl::SetVisible(bool visible)
{
    // With no layout, or no change, nothing is invalidated or notified; the caller still gets the
    // current chain visibility.
    if (!mLayout || visible == LayoutVisible())
        return IsVisibleInChain(true);
    const RCPtr<LControl> hold(this);
    if (!visible)
    {
        // In both branches the area is invalidated while the visible flag is set, before clearing
        // it here and after setting it below.
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
        InvalidateFloatingDescendants();
        SetLayoutVisibleFlag(false);
        // A hidden control cannot keep focus, so focus moves up to the parent.
        if ((mHasFocus || mContainsFocus) && mParent)
            mParent->SetFocus(true);
    }
    else
    {
        SetLayoutVisibleFlag(true);
        // Showing a focusable child of a focused parent moves focus onto the child.
        if (HasParentWithFocus() && CanBeFocused())
            SetFocus(true);
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
        InvalidateFloatingDescendants();
    }
    UpdateConditions();
    return IsVisibleInChain(true);
}

int32_t LControl::SetEnabled(bool enabled)
{
    if (!mLayout || enabled == LayoutEnabled())
        return S_OK;
    const RCPtr<LControl> hold(this);
    SetLayoutEnabledFlag(enabled);
    // Disabling mirrors hiding: focus held inside the control moves to the parent.
    if (!enabled && (mHasFocus || mContainsFocus) && mParent)
        mParent->SetFocus(true);
    if (HasParentWithFocus() && CanBeFocused())
        SetFocus(true);
    UpdateConditions();
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    InvalidateFloatingDescendants();
    return S_OK;
}

int32_t LControl::RequestIdle()
{
    // Only the request that lifts the count from zero subscribes; two requests and one release
    // keep the subscription.
    if (mIdleRequests++ > 0)
        return S_OK;
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (!root)
        return S_OK;
    if (!mHandler)
        mHandler = Handler::Create(this);
    const int32_t result =
        mHandler->AddHandler(&LControl::OnIdle, RCPtr<LNotificationDistributor>(root.Get()), u"NID_IDLE");
    // A failed subscription resets the count so the next request tries again.
    if (result < 0)
        mIdleRequests = 0;
    return result;
}

int32_t LControl::ReleaseIdle()
{
    // A release without a request would leave the count below zero, and the next request would then
    // never subscribe: the count stops at zero.
    if (mIdleRequests <= 0)
        return 1;
    if (--mIdleRequests > 0)
        return S_OK;
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (!root)
        return S_OK;
    const RCPtr<LNotificationDistributor> distributor(root.Get());
    // The handler removal result decides the return: E_FAIL when nothing was found, otherwise the
    // unsubscribe result.
    const bool found = mHandler && mHandler->RemoveHandler(distributor, u"NID_IDLE");
    const int32_t unsubscribed = LNotificationClient::Unsubscribe(distributor, u"NID_IDLE");
    return found ? unsubscribed : E_FAIL;
}

int32_t LControl::StartKineticScroll(int32_t axis, double speed, double maximum, double minimum,
                                     LControl* linked)
{
    // The axis is masked to 0 or 1. Speed, limits and the linked control are replaced even on a
    // running scroll, but the clock and remainder reset only when it starts.
    KineticAxis& motion = mKinetic[axis & 1];
    motion.speed = speed;
    motion.maximum = maximum;
    motion.minimum = minimum;
    motion.linked = RCPtr<LControl>(linked);
    if (motion.active)
        return S_OK;
    motion.active = true;
    motion.remainder = 0.0;
    motion.startTime = NowSeconds();
    RequestIdle();
    return S_OK;
}

int32_t LControl::StopKineticScroll(int32_t axis)
{
    KineticAxis& motion = mKinetic[axis & 1];
    // The link is dropped even when the axis was idle, which returns 1.
    motion.linked.Reset();
    if (!motion.active)
        return 1;
    motion.active = false;
    motion.fling = false;
    motion.remainder = 0.0;
    ReleaseIdle();
    return S_OK;
}

void LControl::StepKineticAxis(int32_t axis)
{
    KineticAxis& motion = mKinetic[axis];
    const double now = NowSeconds();
    // startTime holds the previous tick's time, so dt is the time since the last step.
    const double dt = now - motion.startTime;
    motion.startTime = now;
    // The fraction of a pixel that does not make a whole step is carried to the next tick, so slow
    // motions (the slowest auto-scroll is 15 px/s, half a pixel per tick) still move.
    const double exact = motion.speed * dt + motion.remainder;
    const double step = LayoutRound(exact);
    motion.remainder = exact - step;
    if (step != 0.0)
    {
        PointD offset = mScrollOffset;
        double moved = offset[axis] + step;
        // The new offset is clamped into [minimum, maximum] on this axis only.
        if (moved < motion.minimum)
            moved = motion.minimum;
        else if (moved > motion.maximum)
            moved = motion.maximum;
        offset[axis] = moved;
        SetScrollOffset(offset);
        // The linked control gets a drag move with the pointer in its own coordinates, so a drag
        // continues while content scrolls under it.
        if (motion.linked)
        {
            if (const RCPtr<IRootWindowServices> root = GetRootWindow())
            {
                const PointI pointer = root->GetCursorPos();
                const PointI origin = motion.linked->GetRootPosition().ToInt();
                const RCPtr<LControl> linked = motion.linked;
                linked->DragMoveResize(LPointWithModifiersParam::Create(
                    PointI(pointer.x - origin.x, pointer.y - origin.y), root->GetModifierKeys(), 0));
            }
        }
    }
    // A fling slows only after 1000 ms since release. With speed 300, mDeceleration 600 and dt
    // 0.05, d is 30 and speed drops to 270; once |speed| is at most d the axis stops.
    if (motion.fling && NowMilliseconds() - mReleaseTime > 1000u)
    {
        const double d = LayoutRound(mDeceleration * dt);
        if (motion.speed > d)
            motion.speed -= d;
        else if (motion.speed < -d)
            motion.speed += d;
        else
            StopKineticScroll(axis);
    }
}

int32_t LControl::OnIdle(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LControl> hold(this);
    // Suspension skips scrolling and press forwarding, but removals and OnTick still run.
    if (!mIdleSuspended)
    {
        for (int32_t axis = 0; axis < 2; ++axis)
            if (mKinetic[axis].active)
                StepKineticAxis(axis);
        ForwardPendingPress();
    }
    FlushDeferredRemovals();
    OnTick();
    return S_OK;
}

void LControl::ForwardPendingPress()
{
    // Only a left press with a cached child, a saved press and forwarding turned on is handed
    // over, and only after it has been held over 100 ms.
    if (!mPressForwarding || !mPressed[0] || !mCachedHitChild || !mPressParam)
        return;
    if (NowMilliseconds() - mPressTime <= 100u)
        return;
    const ConstRCPtr<LMouseButtonParam> press = mPressParam;
    const RCPtr<LControl> child = mCachedHitChild;
    const ConstRCPtr<LMouseButtonParam> forwarded =
        LMouseButtonParam::Create(press->GetButton(), mCachedHitPoint, press->GetModifiers(),
                                  press->GetDoubleClick(), press->GetButtonsHeld());
    // Capture is released and the child made the hover control before the child gets the press at
    // the cached hit point.
    ReleaseMouseCapture();
    if (const RCPtr<IRootWindowServices> root = GetRootWindow())
        root->SetHoverControl(child.Get());
    static_cast<UITarget*>(child.Get())->OnMouseDown(forwarded);
}

int32_t LControl::OnTick()
{
    return S_OK;
}

} // namespace Orb
