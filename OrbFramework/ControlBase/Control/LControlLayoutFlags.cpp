// The layout flags a control keeps in its own layout copy (clipping, visibility, enabled state, Z
// order, tab stop, docking), with the defaults of a fresh layout for a control that has none yet.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

namespace Orb
{

void LControl::SetLayoutDescriptor(const RCPtr<LLayoutDescriptor>& layout)
{
    // Every flag accessor below reads or writes this descriptor; while it is null they report
    // defaults and the setters do nothing.
    mLayout = layout;
}

// Without a layout, a control clips to its parent, is visible and enabled, has z-order and tab
// stop 0, and is docked on neither axis.
bool LControl::LayoutClipToParent() const
{
    return !mLayout || mLayout->GetClipToParent();
}

bool LControl::LayoutVisible() const
{
    return !mLayout || mLayout->IsVisible();
}

bool LControl::LayoutEnabled() const
{
    return !mLayout || mLayout->IsEnabled();
}

int32_t LControl::LayoutZOrder() const
{
    return mLayout ? mLayout->GetZOrder() : 0;
}

int32_t LControl::LayoutTabStop() const
{
    return mLayout ? mLayout->GetTabStop() : 0;
}

void LControl::SetLayoutVisibleFlag(bool visible)
{
    if (mLayout)
        mLayout->SetVisible(visible);
}

void LControl::SetLayoutEnabledFlag(bool enabled)
{
    if (mLayout)
        mLayout->SetEnabled(enabled);
}

void LControl::SetLayoutTabStop(int32_t tabStop)
{
    if (mLayout)
        mLayout->SetTabStop(tabStop);
}

void LControl::SetLayoutClipFlag(bool clip)
{
    if (mLayout)
        mLayout->SetClipToParent(clip);
}

bool LControl::IsDockedOnAxis(int32_t axis) const
{
    return mLayout && mLayout->IsDocked(axis);
}

// Ranges from 0 to 2. Hit testing and the children maximum check for 2, meaning docked on both
// axes.
int32_t LControl::GetDockedAxisCount() const
{
    return int32_t(IsDockedOnAxis(0)) + int32_t(IsDockedOnAxis(1));
}

// Only position and size references follow a rename; the minimum and maximum limit references keep
// the old name.
void LControl::RenameLayoutReferences(const WString& oldName, const WString& newName)
{
    if (!mLayout)
        return;
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        if (mLayout->Position(axis).referenceName == oldName)
            mLayout->Position(axis).referenceName = newName;
        if (mLayout->Size(axis).referenceName == oldName)
            mLayout->Size(axis).referenceName = newName;
    }
}

// Unlike IsVisible, this also counts a width or height that is zero, negative or NaN, since each
// comparison fails for NaN.
bool LControl::IsHidden() const
{
    return !LayoutVisible() || !(mRect.width > 0.0) || !(mRect.height > 0.0);
}

bool LControl::IsVisible() const
{
    return LayoutVisible();
}

bool LControl::IsEnabled() const
{
    return LayoutEnabled();
}

} // namespace Orb
