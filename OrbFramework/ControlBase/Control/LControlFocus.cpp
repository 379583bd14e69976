// Focus: which controls can take it, how the has-focus and contains-focus flags move through the tree,
// focus requests from controls that cannot take it, and the tab order of a control's children.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"

namespace Orb
{

// With checkParents false only the control's own flag counts. Otherwise it walks up from this
// control: the first not-focusable control gives true, and a focus boundary ends the walk with
// false after its own flag is read.
bool LControl::IsNotFocusableInChain(bool checkParents) const
{
    if (!checkParents)
        return mNotFocusable;
    for (const LControl* control = this; control != nullptr; control = control->mParent.Get())
    {
        if (control->mNotFocusable)
            return true;
        if (control->mFocusBoundary)
            return false;
    }
    return false;
}

// Needs an enabled chain, and a control with a focusable descendant never counts as focusable
// itself, because it passes focus on to that descendant instead of holding it.
bool LControl::IsFocusable()
{
    return IsEnabledInChain(true) && TakesFocusItself(HasFocusableDescendant());
}

// A root control, or a focus boundary, takes focus if its own flag allows. Any other control also
// needs no not-focusable control among its ancestors up to the next boundary.
bool LControl::TakesFocusItself(bool hasFocusableDescendant) const
{
    if (hasFocusableDescendant || mNotFocusable)
        return false;
    return !mParent || mFocusBoundary || !mParent->IsNotFocusableInChain(true);
}

bool LControl::CanBeFocused()
{
    // The descendants are asked once: asking them again for IsFocusable would double the work at
    // every level of the tree.
    if (HasFocusableDescendant())
        return true;
    // Reached only when no descendant can be focused, so false is passed in rather than asking the
    // children again.
    return IsEnabledInChain(true) && TakesFocusItself(false);
}

bool LControl::HasFocusableDescendant()
{
    // Hidden, layout-disabled or not-focusable controls, or ones under a disabled parent chain,
    // hide their whole subtree. Otherwise each child is asked, from last to first, through
    // CanBeFocused, so a focusable grandchild also counts.
    if (!IsVisibleInChain(true) || !LayoutEnabled() || (mParent && !mParent->IsEnabledInChain(true)) ||
        mNotFocusable)
        return false;
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
        if (mChildren.GetAt(i)->CanBeFocused())
            return true;
    return false;
}

// The argument is true to make the control not focusable. The sign of the tab stop mirrors the
// flag: 3 becomes -3, 0 becomes -1 because -0 is not negative, and -3 turned back becomes 3.
int32_t LControl::SetFocusable(bool notFocusable)
{
    const int32_t tabStop = LayoutTabStop();
    const bool signAgrees = (tabStop < 0) == notFocusable;
    // Nothing changes when the flag is already set and the tab-stop sign agrees, or when there is
    // no layout to hold a tab stop.
    if (mNotFocusable == notFocusable && (signAgrees || !mLayout))
        return S_OK;
    mNotFocusable = notFocusable;
    if (!notFocusable && tabStop < 0)
        SetLayoutTabStop(-tabStop);
    else if (notFocusable && tabStop >= 0)
        SetLayoutTabStop(tabStop == 0 ? -1 : -tabStop);
    if (mParent)
        mParent->mChildren.Touch();
    // Keeps this control alive while focus changes run other controls' code.
    const RCPtr<LControl> hold(this);
    // Focus moves down when the parent holds it and this control can now take it. A control that
    // just became not focusable while holding focus hands it back to its parent.
    if (HasParentWithFocus() && CanBeFocused())
        SetFocus(true);
    else if (notFocusable && mHasFocus && mParent)
        mParent->SetFocus(true);
    return S_OK;
}

int32_t LControl::SetFocus(bool forward)
{
    const RCPtr<LControl> hold(this);
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    // Taking focus from another control needs the holder's consent. The base CanReleaseFocus
    // always gives it.
    if (!mHasFocus && root)
    {
        const RCPtr<LControl> holder = root->GetFocusControl();
        if (holder && holder.Get() != this && !holder->CanReleaseFocus())
            return E_FAIL;
    }
    const bool focusable = IsFocusable();
    if (mHasFocus && focusable)
        return S_OK;
    const bool hasFocusableDescendant = HasFocusableDescendant();
    // A control with focusable descendants never holds focus itself. It forwards focus to the
    // child already on the focus path, or to the first or last focusable child in tab order,
    // depending on forward.
    if (hasFocusableDescendant)
    {
        if (mContainsFocus)
        {
            const RCPtr<LControl> focused = GetFocusedChild();
            // The contains-focus flag is set, but no child carries either flag, so there is no
            // path to follow.
            if (!focused)
                return E_FAIL;
            if (focused->CanBeFocused())
                return focused->SetFocus(forward);
        }
        const RCPtr<LControl> target = forward ? GetFirstFocusableChild() : GetLastFocusableChild();
        return target ? target->SetFocus(forward) : E_FAIL;
    }
    if (focusable)
    {
        int32_t result = S_OK;
        // Focus moves up from a descendant to this control: its own flags flip, then the old path
        // below is cleared. Otherwise OnChildFocus marks each ancestor and clears the old focus
        // elsewhere.
        if (mContainsFocus)
        {
            mHasFocus = true;
            mContainsFocus = false;
            const RCPtr<LControl> focused = GetFocusedChild();
            result = focused ? focused->KillFocus() : E_FAIL;
        }
        else
        {
            mHasFocus = true;
            if (mParent)
                result = mParent->OnChildFocus(this) ? S_OK : E_FAIL;
        }
        if (root)
            root->SetFocusControl(this);
        UpdateConditions();
        return result;
    }
    // Neither focusable nor holding focusable descendants: when the root control is on the focus
    // path, focus goes to it. The result is 1 when this control is the root, or when the tree has
    // no focus.
    const RCPtr<LControl> top = GetRootControl();
    if (mHasFocus || !top)
        return E_FAIL;
    if (top->mHasFocus || top->mContainsFocus)
        return top.Get() == this ? 1 : top->SetFocus(true);
    return 1;
}

bool LControl::OnChildFocus(LControl* child)
{
    const RCPtr<LControl> hold(this);
    // Already on the focus path: the other child flagged first, from the end, loses focus. The
    // result is false when no other child is flagged.
    if (mContainsFocus)
    {
        for (uint32_t i = mChildren.GetCount(); i-- > 0;)
        {
            const RCPtr<LControl> other = mChildren.GetAt(i);
            if (other.Get() != child && (other->mHasFocus || other->mContainsFocus))
                return other->KillFocus() >= 0;
        }
        return false;
    }
    // A control that held focus itself gives it up and stops there, because its ancestors already
    // contain focus. Otherwise the mark climbs to the root.
    mContainsFocus = true;
    if (mHasFocus)
    {
        mHasFocus = false;
        UpdateConditions();
        return true;
    }
    bool result = true;
    if (mParent)
        result = mParent->OnChildFocus(this);
    UpdateConditions();
    return result;
}

int32_t LControl::KillFocus()
{
    const RCPtr<LControl> hold(this);
    // The holder clears its flag and the window's focus control and returns 1. A control on the
    // path clears its flag and recurses down, returning 0 when no child is flagged.
    if (mHasFocus)
    {
        mHasFocus = false;
        UpdateConditions();
        if (const RCPtr<IRootWindowServices> root = GetRootWindow())
            root->ClearFocusControl();
        return 1;
    }
    mContainsFocus = false;
    const RCPtr<LControl> focused = GetFocusedChild();
    const int32_t childResult = focused ? focused->KillFocus() : E_FAIL;
    UpdateConditions();
    return childResult >= 0 ? 1 : 0;
}

int32_t LControl::CanReleaseFocus()
{
    // The base always allows release. SetFocus and the hot-key offer ask the current holder
    // through this method.
    return 1;
}

int32_t LControl::OnFocusRequest(LControl*)
{
    const RCPtr<LControl> hold(this);
    // The same test as TakesFocusItself but without the descendant check, so SetFocus may still
    // forward to a focusable child. Otherwise the request goes up. The result is always S_OK.
    if (!mNotFocusable && (!mParent || mFocusBoundary || !mParent->IsNotFocusableInChain(true)))
    {
        SetFocus(true);
        return S_OK;
    }
    if (mParent)
        mParent->OnFocusRequest(this);
    return S_OK;
}

RCPtr<LControl> LControl::GetFocusedChild()
{
    // Returns the last child, in list order, with either focus flag, or null when there is none.
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
    {
        const RCPtr<LControl>& child = mChildren.GetAt(i);
        if (child->mHasFocus || child->mContainsFocus)
            return child;
    }
    return nullptr;
}

// Steps through tab positions with wraparound and returns the first enabled child. Example: with 4
// children, forward from 3 gives 0, and backward from 0 gives 3. A single child is returned only
// if it is enabled.
RCPtr<LControl> LControl::GetNextChildInTabOrder(LControl* child, bool backwards)
{
    if (child == nullptr || child->mParent.Get() != this)
        return nullptr;
    const int32_t count = int32_t(mChildren.GetCount());
    const int32_t start = mChildren.TabPositionOf(child);
    if (start < 0)
        return nullptr;
    const auto step = [&](int32_t position)
    {
        return backwards ? (position == 0 ? count - 1 : position - 1)
                         : (position + 1 == count ? 0 : position + 1);
    };
    int32_t position = step(start);
    if (position == start)
        return child->IsEnabledInChain(true) ? RCPtr<LControl>(child) : nullptr;
    while (position != start)
    {
        // Only enablement is checked here. Callers test CanBeFocused.
        const RCPtr<LControl>& candidate = mChildren.GetAt(uint32_t(position), ChildControlList::kTabOrder);
        if (candidate->IsEnabledInChain(true))
            return candidate;
        position = step(position);
    }
    return nullptr;
}

RCPtr<LControl> LControl::GetFirstFocusableChild()
{
    if (mChildren.GetCount() == 0)
        return nullptr;
    // Starts at tab position 0 and follows the tab order until the walk returns to the start or no
    // next child exists.
    const RCPtr<LControl> first = mChildren.GetAt(0, ChildControlList::kTabOrder);
    RCPtr<LControl> candidate = first;
    do
    {
        if (candidate->CanBeFocused())
            return candidate;
        candidate = GetNextChildInTabOrder(candidate.Get(), false);
    } while (candidate && candidate != first);
    return nullptr;
}

RCPtr<LControl> LControl::GetLastFocusableChild()
{
    const uint32_t count = mChildren.GetCount();
    if (count == 0)
        return nullptr;
    // The mirror of GetFirstFocusableChild: it starts at the last tab position and walks
    // backwards.
    const RCPtr<LControl> last = mChildren.GetAt(count - 1, ChildControlList::kTabOrder);
    RCPtr<LControl> candidate = last;
    do
    {
        if (candidate->CanBeFocused())
            return candidate;
        candidate = GetNextChildInTabOrder(candidate.Get(), true);
    } while (candidate && candidate != last);
    return nullptr;
}

} // namespace Orb
