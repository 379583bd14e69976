// The root window's input routing: where presses, moves, wheel steps and keys go, hover and tooltips,
// focus, capture, and the focus moving on to another window.
#include "OrbFramework/Application/LRootWindow.h"

#include "OrbFramework/System/Keys/KeyCode.h"

#include <utility>

namespace Orb
{

namespace
{
// The control whose tooltip shows for a control: itself, or up the tree while a control without text
// of its own asks for its parent's.
LControl* FindToolTipOwner(LControl* control)
{
    // Walks from the given control toward the root: the first control with text of its own is the
    // owner, and the walk ends with no owner at the first control that has no text and does not
    // defer to its parent. Example: a textless label that defers, inside a panel with text, gives
    // the panel.
    while (control != nullptr)
    {
        if (!control->GetToolTipText().IsEmpty())
            return control;
        if (!control->GetUseParentToolTip())
            return nullptr;
        control = control->GetParent();
    }
    return nullptr;
}
} // namespace

PointI LRootWindow::RelativeToCapture(const PointI& clientPoint) const
{
    // The capture holder's root position is in doubles; the difference is taken in doubles and
    // rounded once by ToInt.
    const PointD origin = mCapture->GetRootPosition();
    return PointD(clientPoint.x - origin.x, clientPoint.y - origin.y).ToInt();
}

void LRootWindow::HideToolTip()
{
    if (const RCPtr<LControl> owner = mToolTipOwner)
        owner->ShowToolTip(false);
}

void LRootWindow::OnMouseButton(int32_t action, uint32_t button, uint32_t modifiers, const PointI& point,
                                uint32_t extra)
{
    // Presses are dropped while the OS window is detached or not active.
    if (!mOS || !IsActive())
        return;
    // Keeps this root window alive until the method returns, even if a control's handler releases
    // every other reference to it.
    const RCPtr<LRootWindow> hold(this);
    // A press away from the last cursor position is first handled as a move, so that hover and the
    // hit target match the press point.
    if (!(point == GetCursorPos()))
        OnMouseMove(point, modifiers, extra);
    HideToolTip();
    // Only buttons 1, 2 and 4 are forwarded; they are single bits, so each has its own bit in
    // mDoubleClickBits.
    const bool knownButton = button == 1 || button == 2 || button == 4;
    // A release goes only to the capture holder; with no holder, or an unknown button, it is
    // dropped.
    if (action == kMouseRelease)
    {
        const RCPtr<LControl> target = mCapture;
        if (!target || !knownButton)
            return;
        // The release reports a double click when that button's press was one, and the button's
        // bit is then cleared.
        const uint32_t doubleClick = (mDoubleClickBits & button) ? 1 : 0;
        const ConstRCPtr<LMouseButtonParam> param = LMouseButtonParam::Create(
            button, RelativeToCapture(point), modifiers, doubleClick, GetMouseButtons(), extra);
        mDoubleClickBits &= ~button;
        static_cast<UITarget*>(target.Get())->OnMouseUp(param);
        return;
    }
    RCPtr<LControl> target;
    PointI local;
    // While a control holds the capture it gets the press wherever the pointer is, with the point
    // made relative to it; otherwise the control under the pointer gets it, and hover follows that
    // control.
    if (mCapture)
    {
        target = mCapture;
        local = RelativeToCapture(point);
    }
    else
    {
        target = HitTest(point, local, true);
    }
    if (!target || !knownButton)
        return;
    const bool doubleClick = action == kMouseDoubleClick;
    const ConstRCPtr<LMouseButtonParam> param =
        LMouseButtonParam::Create(button, local, modifiers, doubleClick ? 1 : 0, GetMouseButtons(), extra);
    // Records per button whether this press was a double click, for the matching release to
    // report.
    if (doubleClick)
        mDoubleClickBits |= button;
    else
        mDoubleClickBits &= ~button;
    static_cast<UITarget*>(target.Get())->OnMouseDown(param);
}

void LRootWindow::OnMouseMove(const PointI& point, uint32_t modifiers, uint32_t extra)
{
    if (!mOS || !IsActive())
        return;
    const RCPtr<LRootWindow> hold(this);
    PointI local;
    if (mCapture)
    {
        // The hit test still runs under capture so that hover is updated, which leaves the capture
        // holder or nothing as the hover control; mCapture is read again because the enter and
        // leave handlers may change it.
        HitTest(point, local, true);
        if (const RCPtr<LControl> capture = mCapture)
            static_cast<UITarget*>(capture.Get())
                ->OnMouseMove(LPointWithModifiersParam::Create(RelativeToCapture(point), modifiers, extra));
        return;
    }
    const RCPtr<LControl> target = HitTest(point, local, true);
    if (target)
        static_cast<UITarget*>(target.Get())
            ->OnMouseMove(LPointWithModifiersParam::Create(local, modifiers, extra));
}

void LRootWindow::OnMouseWheel(const PointI& point, uint32_t modifiers, uint32_t direction)
{
    if (!mOS || !IsActive())
        return;
    const RCPtr<LRootWindow> hold(this);
    HideToolTip();
    // The capture holder takes the wheel step first, else the control under the pointer; the
    // parameter carries the client-area point, not a control-local one.
    RCPtr<LControl> target = mCapture;
    PointI local;
    if (!target)
        target = HitTest(point, local, true);
    if (!target)
        return;
    const ConstRCPtr<LMouseWheelParam> param = LMouseWheelParam::Create(point, modifiers, direction);
    // Directions 0 and 1 are vertical; every other value goes to the horizontal handler.
    const bool vertical = direction == 0 || direction == 1;
    auto deliver = [&](LControl* control)
    {
        UITarget* t = static_cast<UITarget*>(control);
        return vertical ? t->OnVerticalMouseWheel(param) : t->OnHorizontalMouseWheel(param);
    };
    // A step the control under the pointer leaves goes to the focus holder.
    if (deliver(target.Get()) == 1)
        if (const RCPtr<LControl> focus = mFocus)
            deliver(focus.Get());
}

void LRootWindow::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!mOS)
        return;
    const RCPtr<LRootWindow> hold(this);
    HideToolTip();
    // A null key gives word 0, which is no Tab press; std::exchange keeps the previous flag so
    // that a key delivered from inside another one restores the outer value afterwards.
    const uint32_t word = key ? key->GetKeyWord() : 0;
    const bool wasTabbing = std::exchange(mTabbing, IsVirtualKeyPress(word) && GetVirtualKeyOf(word) == 0x09);
    if (const RCPtr<LControl> focus = mFocus)
        static_cast<UITarget*>(focus.Get())->OnKeyDown(key);
    mTabbing = wasTabbing;
}

void LRootWindow::OnSetFocus()
{
    if (!mOS)
        return;
    const RCPtr<LRootWindow> hold(this);
    // On activation the control that last held the focus gets it back, but only when nothing holds
    // the focus now and that control still belongs to this window; otherwise the root control is
    // asked.
    if (!mFocus && mLastFocus && mLastFocus->GetRootWindow().Get() == static_cast<IRootWindowServices*>(this))
    {
        const RCPtr<LControl> last = mLastFocus;
        last->SetFocus(true);
        return;
    }
    if (const RCPtr<LControl> root = mRootControl)
        root->SetFocus(true);
}

void LRootWindow::OnKillFocus()
{
    if (!mOS)
        return;
    const RCPtr<LRootWindow> hold(this);
    // Clearing the hover also hides the tooltip, so neither survives the window losing the focus.
    SetHoverControl(nullptr);
    if (const RCPtr<LControl> root = mRootControl)
    {
        root->SetFocus(true);
        static_cast<UITarget*>(root.Get())->KillFocus();
    }
}

void LRootWindow::OnCaptureLost()
{
    if (!mOS)
        return;
    if (const RCPtr<LControl> capture = mCapture)
        static_cast<UITarget*>(capture.Get())->ReleaseMouseCapture();
}

void LRootWindow::OnSize(const PointI& size)
{
    if (!mOS)
        return;
    if (const RCPtr<LControl> root = mRootControl)
        static_cast<UITarget*>(root.Get())->OnSize(size.x, size.y);
}

RCPtr<LControl> LRootWindow::HitTest(const PointI& clientPoint, PointI& localPoint, bool trackHover)
{
    // localPoint is reset first, so a miss leaves it at (0, 0).
    localPoint = PointI();
    if (!mRootControl)
        return nullptr;
    const RCPtr<LControl> root = mRootControl;
    // The root control's position is rounded before subtracting, so the point given to the tree is
    // relative to the root control.
    const PointI p(clientPoint.x - RoundToInt32(root->GetX()), clientPoint.y - RoundToInt32(root->GetY()));
    // No Z level met yet.
    int32_t level = INT32_MIN;
    RCPtr<LControl> found = root->HitTest(p, true, localPoint, level);
    if (trackHover)
        SetHoverControl(found.Get());
    return found;
}

int32_t LRootWindow::SetHoverControl(LControl* control)
{
    const RCPtr<LRootWindow> hold(this);
    // While a control holds the pointer, the pointer hovers nothing else.
    if (mCapture && control != mCapture.Get())
        control = nullptr;
    // Hovering the same control again sends no leave or enter.
    if (control == mHover.Get())
        return S_OK;
    // The capture holder never shows a tooltip.
    LControl* owner = (control == nullptr || control == mCapture.Get()) ? nullptr : FindToolTipOwner(control);
    if (owner != mToolTipOwner.Get())
    {
        HideToolTip();
        mToolTipOwner = RCPtr<LControl>(owner);
        if (owner != nullptr)
            owner->ShowToolTip(true);
    }
    // mHover is emptied before the leave is sent; a control that has left the tree and the window
    // gets no leave.
    if (const RCPtr<LControl> old = std::move(mHover))
    {
        if (old->GetParent() != nullptr || old->GetRootWindow())
            static_cast<UITarget*>(old.Get())->OnMouseLeave();
    }
    mHover = RCPtr<LControl>(control);
    if (control != nullptr)
        static_cast<UITarget*>(control)->OnMouseEnter();
    return S_OK;
}

int32_t LRootWindow::SetFocusControl(LControl* control)
{
    // Only stores the control; no focus gain or loss is sent from here.
    mFocus = RCPtr<LControl>(control);
    return S_OK;
}

int32_t LRootWindow::ClearFocusControl()
{
    // The control losing the focus is kept as the last focus, for OnSetFocus to restore.
    mLastFocus = std::move(mFocus);
    mFocus.Reset();
    return S_OK;
}

int32_t LRootWindow::SetCaptureControl(LControl* control)
{
    // A null control is refused; a different previous holder is told to release the capture before
    // the new one is stored, while setting the same control again leaves it alone.
    if (control == nullptr)
        return E_INVALIDARG;
    if (const RCPtr<LControl> previous = mCapture; previous && previous.Get() != control)
        static_cast<UITarget*>(previous.Get())->ReleaseMouseCapture();
    mCapture = RCPtr<LControl>(control);
    return S_OK;
}

int32_t LRootWindow::ClearCaptureControl()
{
    mCapture.Reset();
    return S_OK;
}

int32_t LRootWindow::FocusNextWindow(const ConstRCPtr<LKeyParam>& key)
{
    // Only an active window outside a modal loop passes the focus on; otherwise S_FALSE.
    if (!mOS || !mOS->IsActive() || mOS->IsModal())
        return S_FALSE;
    // Shift reverses the direction.
    const bool backwards = (key && (key->GetKeyWord() & KeyCode::ShiftBit) != 0);
    IFrameworkApp* app = GetFrameworkApp();
    const uint32_t count = app ? app->GetRootWindowCount() : 0;
    // With one window or none, the focus cycles inside this window: it is dropped, then set from
    // the front, or from the back with Shift.
    if (count <= 1)
    {
        if (const RCPtr<LControl> root = mRootControl)
        {
            static_cast<UITarget*>(root.Get())->KillFocus();
            root->SetFocus(!backwards);
        }
        return S_OK;
    }
    int32_t index = -1;
    // Searches this window from the end; when it is not found, index stays -1, so forward gives 0
    // and backward wraps to the last window.
    for (uint32_t i = count; i-- > 0;)
        if (app->GetRootWindow(i).Get() == static_cast<IRootWindowServices*>(this))
        {
            index = int32_t(i);
            break;
        }
    // Wraps at both ends. Example: count 3, index 2, forward gives 3, which becomes 0.
    index += backwards ? -1 : 1;
    if (index < 0)
        index = int32_t(count) - 1;
    if (index >= int32_t(count))
        index = 0;
    const RCPtr<IRootWindowServices> next = app->GetRootWindow(uint32_t(index));
    auto* nextWindow = dynamic_cast<LRootWindow*>(next.Get());
    // Only a next window that is an LRootWindow with an OS window and is not already active is
    // activated.
    if (nextWindow && nextWindow->mOS && !nextWindow->mOS->IsActive())
        nextWindow->mOS->SetFocus();
    return S_OK;
}

} // namespace Orb
