// Mouse input: press, move and release with their pressed and drag flags, clicks, capture, the wheel,
// hover, the control's cursor, and the control's part of hit testing.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Orb
{

namespace
{
// Clamp bound for pointer coordinates converted to double before the press point and hit rectangle
// arithmetic.
constexpr double kUnbounded = 4503599627370496.0; // 2^52

// Maps the single-button masks 1, 2 and 4 to slots 0..2 of mPressed and mDrag; any other value,
// including combined masks, gives -1.
int32_t ButtonIndex(uint32_t button)
{
    switch (button)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return -1;
    }
}
} // namespace

// Returns 0 when no application is reachable, so press and move times then all read 0.
uint32_t LControl::NowMilliseconds() const
{
    IFrameworkApp* app = App();
    return app == nullptr ? 0 : app->GetMilliseconds();
}

double LControl::NowSeconds() const
{
    IFrameworkApp* app = App();
    return app == nullptr ? 0.0 : app->GetElapsedSeconds();
}

// The hover flag also gates click detection in OnMouseUp and immediate cursor changes in
// SetCursor.
int32_t LControl::OnMouseEnter()
{
    mHover = true;
    UpdateConditions();
    return S_OK;
}

int32_t LControl::OnMouseLeave()
{
    mHover = false;
    UpdateConditions();
    return S_OK;
}

// While the control is not captured, a press first moves focus, and a disabled chain returns 1
// without running any handler. The button handler and listeners run next, and then the control
// takes capture if it does not already hold it.
int32_t LControl::OnMouseDown(const ConstRCPtr<LMouseButtonParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    const uint32_t button = param->GetButton();
    if (ButtonIndex(button) < 0)
        return E_INVALIDARG;
    // Keeps the control alive while handlers and listeners run, since they may remove it from the
    // tree.
    const RCPtr<LControl> hold(this);
    if (!mCapture)
    {
        if (!IsEnabledInChain(true))
            return 1;
        // When the control, or its parent chain below a focus boundary, refuses focus, the parent
        // is asked to place focus instead.
        const bool parentChainRefuses = mParent && !mFocusBoundary && mParent->IsNotFocusableInChain(true);
        if (mNotFocusable || parentChainRefuses)
        {
            if (mParent)
                mParent->OnFocusRequest(this);
        }
        else
        {
            SetFocus(true);
        }
    }
    switch (button)
    {
    case 1:
        // Only the left press is kept; ReleaseMouseCapture drops it.
        mPressParam = param;
        OnLeftButtonDown(param);
        break;
    case 2:
        OnMiddleButtonDown(param);
        break;
    default:
        OnRightButtonDown(param);
        break;
    }
    DistributeNotification(u"NID_MOUSE_DOWN", param);
    if (mCapture)
        return S_OK;
    static_cast<UITarget*>(this)->CaptureMouse(button, param->GetX(), param->GetY());
    return S_OK;
}

// Button 0 takes capture without a press point or pressed flag. Any other button must be one of
// the three and still held according to the root window; otherwise 1 is returned. Capturing stops
// any running kinetic fling and resets the timing and velocity.
int32_t LControl::CaptureMouse(uint32_t button, int32_t x, int32_t y)
{
    if (!IsEnabledInChain(true) || mCapture)
        return 1;
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    const int32_t index = ButtonIndex(button);
    if (button != 0)
    {
        if (index < 0)
            return 1;
        const uint32_t held = root ? root->GetMouseButtons() : 0;
        if ((held & button) == 0)
            return 1;
        // The press point is kept in parent coordinates (local point plus the control's origin),
        // so OnMouseMove can still measure from it after the control moves.
        mPressPoint = PointD(std::clamp(double(x), -kUnbounded, kUnbounded) + mRect.x,
                             std::clamp(double(y), -kUnbounded, kUnbounded) + mRect.y);
        mDragDelta = PointD();
    }
    if (mKinetic[0].fling)
        StopKineticScroll(0);
    if (mKinetic[1].fling)
        StopKineticScroll(1);
    mCapture = true;
    mPressTime = mLastMoveTime = NowMilliseconds();
    mVelocity = PointD();
    if (root)
        root->SetCaptureControl(this);
    if (index >= 0)
    {
        mPressed[index] = true;
        if (index == 0)
        {
            mDragMode = 0;
            if (mPressForwarding)
                RequestIdle();
        }
    }
    UpdateConditions();
    // With a zero drag threshold, the press turns into a drag at once. A left drag with a move or
    // resize mode set then starts at the press point.
    if (mDragThreshold != 0 || index < 0)
        return S_OK;
    mPressed[index] = false;
    mDrag[index] = true;
    UpdateConditions();
    if (mDrag[0] && mDragMode != 0)
        DragMoveResize(LPointWithModifiersParam::Create(PointI(x, y), 0, 0));
    return S_OK;
}

int32_t LControl::OnMouseMove(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    mCurrentTime = NowMilliseconds();
    if (mPressed[0] || mPressed[1] || mPressed[2])
    {
        // The press point is taken back into the control's current local frame. The distance is
        // the larger of the two axis offsets: press (10,10), pointer (13,17) and threshold 5 give
        // 7, so a drag begins.
        const PointI press = PointD(mPressPoint.x - mRect.x, mPressPoint.y - mRect.y).ToInt();
        const int64_t distance = std::max(std::llabs(int64_t(param->GetX()) - press.x),
                                          std::llabs(int64_t(param->GetY()) - press.y));
        if (distance >= mDragThreshold)
        {
            // Listeners see the pointer at the press point before the drag begins.
            static_cast<UITarget*>(this)->OnMouseMove(
                LPointWithModifiersParam::Create(press, param->GetModifiers(), 0));
            // Only the lowest pressed button becomes a drag, and all pressed flags clear.
            for (int32_t i = 0; i < 3; ++i)
            {
                if (mPressed[i])
                {
                    mDrag[i] = true;
                    break;
                }
            }
            mPressed[0] = mPressed[1] = mPressed[2] = false;
            UpdateConditions();
        }
    }
    OnMouseMoveHook(param);
    DistributeNotification(u"NID_MOUSE_MOVE", param);
    if (mDrag[0] && mDragMode != 0)
        DragMoveResize(param);
    // Updated last, so handlers above can compare mCurrentTime with the previous move's time.
    mLastMoveTime = mCurrentTime;
    return S_OK;
}

// A click is when the pointer is still over the control and the button either never passed the
// drag threshold or dragged in mode 0. Drag mode 6 starts a fling instead.
int32_t LControl::OnMouseUp(const ConstRCPtr<LMouseButtonParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    const uint32_t button = param->GetButton();
    const int32_t index = ButtonIndex(button);
    if (index < 0)
        return E_INVALIDARG;
    if (!IsEnabledInChain(true) && !mCapture)
        return 1;
    const RCPtr<LControl> hold(this);
    bool click = false;
    switch (button)
    {
    case 1:
        OnLeftButtonUp(param);
        click = mHover && (mPressed[0] || (mDrag[0] && mDragMode == 0));
        if (mDrag[0] && mDragMode == 6)
            StartFling();
        break;
    case 2:
        OnMiddleButtonUp(param);
        click = mHover && (mPressed[1] || (mDrag[1] && mDragMode == 0));
        break;
    default:
        OnRightButtonUp(param);
        click = mHover && (mPressed[2] || (mDrag[2] && mDragMode == 0));
        break;
    }
    DistributeNotification(u"NID_MOUSE_UP", param);
    // Capture is kept until every button is up. The click runs after release, and only when the
    // control itself and its parent chain are enabled.
    if (mCapture && param->GetButtonsHeld() == 0)
        static_cast<UITarget*>(this)->ReleaseMouseCapture();
    if (click && LayoutEnabled() && (!mParent || mParent->IsEnabledInChain(true)))
        OnClick(param);
    return S_OK;
}

// Returns 1 when there was no capture. Otherwise it clears every pressed and drag flag and returns
// the root window's result.
int32_t LControl::ReleaseMouseCapture()
{
    if (!mCapture)
        return 1;
    const RCPtr<LControl> hold(this);
    mCapture = false;
    for (int32_t i = 0; i < 3; ++i)
        mPressed[i] = mDrag[i] = false;
    int32_t result = S_OK;
    if (const RCPtr<IRootWindowServices> root = GetRootWindow())
        result = root->ClearCaptureControl();
    UpdateConditions();
    mPressParam.Reset();
    return result;
}

int32_t LControl::OnVerticalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    return OnMouseWheel(param);
}

int32_t LControl::OnHorizontalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    return OnMouseWheel(param);
}

// Bubbles the wheel event while handlers return 1, the unhandled value the default wheel hooks
// give. It ends with the first other result, or with the last result when nothing lies further up
// or beneath.
int32_t LControl::OnMouseWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    if (!param)
        return -1;
    const bool horizontal = param->IsHorizontal();
    RCPtr<LControl> current(this);
    std::vector<RCPtr<LControl>> visited;
    while (current)
    {
        const int32_t result =
            horizontal ? current->OnHorizontalWheel(param) : current->OnVerticalWheel(param);
        if (result != 1)
            return result;
        RCPtr<LControl> next;
        LControl* parent = current->mParent.Get();
        // A control that floats, or whose parent floats, passes the event to whatever the root
        // window finds under the pointer rather than to its parent.
        if (!current->LayoutClipToParent() || (parent != nullptr && !parent->LayoutClipToParent()))
        {
            // The step falls through floating controls to whatever lies beneath them.
            visited.push_back(current);
            // Every control visited on a floating step stays excluded, so stacked floating layers
            // cannot hand the event back to each other. The flags are cleared right after the hit
            // test.
            for (const RCPtr<LControl>& control : visited)
                control->mHitTestExcluded = true;
            if (const RCPtr<IRootWindowServices> root = current->GetRootWindow())
            {
                PointI local;
                next = root->HitTest(param->GetPoint(), local, true);
            }
            for (const RCPtr<LControl>& control : visited)
                control->mHitTestExcluded = false;
        }
        else
        {
            next = RCPtr<LControl>(parent);
        }
        if (!next)
            return result;
        current = next;
    }
    return 1;
}

// Buttons other than 1, 2 and 4 are rejected.
int32_t LControl::OnClick(const ConstRCPtr<LMouseButtonParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    switch (param->GetButton())
    {
    case 1:
        return OnLeftClick(param);
    case 2:
        return OnMiddleClick(param);
    case 4:
        return OnRightClick(param);
    default:
        return E_INVALIDARG;
    }
}

int32_t LControl::OnLeftClick(const ConstRCPtr<LMouseButtonParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    OnLeftClickHook(param);
    DistributeNotification(u"NID_LEFT_CLICK", param);
    return S_OK;
}

int32_t LControl::OnMiddleClick(const ConstRCPtr<LMouseButtonParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    OnMiddleClickHook(param);
    DistributeNotification(u"NID_MIDDLE_CLICK", param);
    return S_OK;
}

int32_t LControl::OnRightClick(const ConstRCPtr<LMouseButtonParam>& param)
{
    if (!param)
        return E_INVALIDARG;
    OnRightClickHook(param);
    DistributeNotification(u"NID_RIGHT_CLICK", param);
    // Only a menu the control installed opens (the text box installs its edit menu). The menus a string
    // table describes are the main menu's own: a control that merely has such entries, such as the menu
    // bar on its empty part, opens nothing.
    if (const RCPtr<IMenuDescription> menu = GetContextMenu())
        ShowContextMenu(menu);
    return S_OK;
}

int32_t LControl::OnLeftButtonDown(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnLeftButtonUp(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnMiddleButtonDown(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnMiddleButtonUp(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnRightButtonDown(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnRightButtonUp(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>&)
{
    return S_OK;
}
// Both wheel hooks return 1 by default, so a control that does not override them passes the wheel
// on.
int32_t LControl::OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>&)
{
    return 1;
}
int32_t LControl::OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>&)
{
    return 1;
}
int32_t LControl::OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnMiddleClickHook(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}
int32_t LControl::OnRightClickHook(const ConstRCPtr<LMouseButtonParam>&)
{
    return S_OK;
}

// A threshold of 0 makes every press an immediate drag in CaptureMouse.
int32_t LControl::SetDragThreshold(int32_t pixels)
{
    if (pixels < 0)
        return E_INVALIDARG;
    mDragThreshold = pixels;
    return S_OK;
}

// While hovered, the new cursor is applied at once. When the control had no cursor before, the
// root's return value is kept in mSavedCursor.
int32_t LControl::SetCursor(CursorHandle cursor)
{
    if (cursor == mCursor)
        return S_OK;
    const CursorHandle previous = mCursor;
    mCursor = cursor;
    if (mHover)
    {
        if (previous != 0)
            ApplyCursor();
        else
            mSavedCursor = ApplyCursor();
    }
    return S_OK;
}

CursorHandle LControl::ApplyCursor()
{
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (!root)
        return 0;
    // A control with no cursor of its own shows the default UI cursor.
    return root->SetCursor(mCursor != 0 ? mCursor : GetUICursor(UICursorName::Default));
}

// The point is local. It is moved into parent coordinates by the integer origin and tested
// half-open against the fractional rect.
bool LControl::ContainsPoint(const PointI& point) const
{
    const PointI origin = PointD(mRect.x, mRect.y).ToInt();
    const double px = std::clamp(double(int64_t(point.x) + origin.x), -kUnbounded, kUnbounded);
    const double py = std::clamp(double(int64_t(point.y) + origin.y), -kUnbounded, kUnbounded);
    return mRect.x <= px && px < mRect.x + mRect.width && mRect.y <= py && py < mRect.y + mRect.height;
}

// Children are asked first, topmost in paint order first, for each shown look; the hit with the
// higher effective z-order wins and ties keep the earlier one. level is in and out, carrying the
// z-order that a later hit has to beat. With press forwarding on, a child hit is cached and the
// control itself may still be returned.
RCPtr<LControl> LControl::HitTest(const PointI& point, bool insideAncestors, PointI& localPoint,
                                  int32_t& level)
{
    localPoint = PointI();
    mCachedHitChild.Reset();
    if (!LayoutVisible() || !(mRect.width > 0.0) || !(mRect.height > 0.0))
        return nullptr;
    const bool inside = ContainsPoint(point);
    // A point outside the rect is still examined when some descendant draws unclipped.
    if (!inside && mUnclippedCount < 1)
        return nullptr;
    RCPtr<LControl> candidate;
    PointI candidatePoint;
    const int32_t ownLevel = GetEffectiveZOrder();
    const uint32_t count = mChildren.GetCount();
    if (count > 0)
    {
        for (uint32_t look = 0; look < mLookWeights.size(); ++look)
        {
            if (!(mLookWeights[look] > 0.0f))
                continue;
            const RectI client = GetClientRect(int32_t(look));
            const PointI scroll = mScrollOffset.ToInt();
            const PointI q(point.x - client.x + scroll.x, point.y - client.y + scroll.y);
            const bool insideClient = q.x - scroll.x >= 0 && q.y - scroll.y >= 0 &&
                                      q.x - scroll.x < client.width && q.y - scroll.y < client.height;
            for (uint32_t i = count; i-- > 0;)
            {
                const RCPtr<LControl> child = mChildren.GetAt(i, ChildControlList::kPaintOrder);
                const bool floating = !child->LayoutClipToParent() || child->mUnclippedCount > 0;
                // A child is asked while no candidate exists and either the point lies in this
                // control's client area within its ancestors, the child is docked on both axes, or
                // this control has its own z-order. Floating children are always asked.
                const bool asked =
                    (!candidate &&
                     ((insideAncestors && inside && (insideClient || child->GetDockedAxisCount() == 2)) ||
                      ownLevel > INT32_MIN)) ||
                    floating;
                if (!asked)
                    continue;
                const PointI childOrigin = PointD(child->mRect.x, child->mRect.y).ToInt();
                PointI childLocal;
                const RCPtr<LControl> found = child->HitTest(PointI(q.x - childOrigin.x, q.y - childOrigin.y),
                                                             insideAncestors && inside, childLocal, level);
                if (!found)
                    continue;
                if (candidate && candidate->GetEffectiveZOrder() >= found->GetEffectiveZOrder())
                    continue;
                candidate = found;
                candidatePoint = childLocal;
            }
        }
    }
    if (candidate)
    {
        if (!mPressForwarding)
        {
            level = candidate->GetEffectiveZOrder();
            localPoint = candidatePoint;
            return candidate;
        }
        mCachedHitChild = candidate;
        mCachedHitLevel = candidate->GetEffectiveZOrder();
        mCachedHitPoint = candidatePoint;
    }
    bool outsideParentClip = false;
    // A control that clips to its parent and is not docked on both axes cannot be hit outside the
    // parent's client area.
    if (mParent && GetDockedAxisCount() != 2 && LayoutClipToParent())
    {
        PointD inParent(point.x, point.y);
        mParent->ConvertPointFrom(this, inParent);
        const PointI p = inParent.ToInt();
        const RectD parentClient = mParent->GetClientRect(-1);
        outsideParentClip =
            !(p.x >= parentClient.x && p.y >= parentClient.y && p.x < parentClient.x + parentClient.width &&
              p.y < parentClient.y + parentClient.height);
    }
    // An unranked control (INT32_MIN) is hit only within its ancestors, and a ranked one only when
    // its z-order beats the level passed in.
    if (!IsTransparentAt(point) && !mHitTestExcluded && inside && !outsideParentClip &&
        ((ownLevel == INT32_MIN && insideAncestors) || (ownLevel > INT32_MIN && level < ownLevel)))
    {
        localPoint = point;
        level = ownLevel;
        return RCPtr<LControl>(this);
    }
    return nullptr;
}

// The point is opaque when any shown look has a nonzero top byte there, and transparent when no
// look is shown.
bool LControl::IsTransparentAt(const PointI& point)
{
    for (uint32_t i = 0; i < mLookWeights.size(); ++i)
    {
        if (!(mLookWeights[i] > 0.0f))
            continue;
        uint32_t color = 0;
        GetLookColorAt(color, point, int32_t(i));
        if ((color >> 24) != 0)
            return false;
    }
    return true;
}

} // namespace Orb
