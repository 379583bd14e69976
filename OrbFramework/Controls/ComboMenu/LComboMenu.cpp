/*
 * Drives a menu-bar entry whose popup is the child "popupMenu", looked up by name at each call
 * rather than cached. OnCreated records the popup's designed x-offset, and ShowDropDown starts
 * from it on every open, keeping the popup inside the root control before showing it and taking
 * the focus. OnConditionsChanged sets the look, records where a left press lands relative to the
 * popup, and moves an open sibling menu to this entry when the pointer arrives. Initialize
 * subscribes to the popup's visibility and item notifications and stops the popup closing itself,
 * so OnPopupItemActivated does the closing.
 */
#include "OrbFramework/Controls/ComboMenu/LComboMenu.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LKeyParam.h"
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"
#include "OrbFramework/Controls/PopupMenu/MenuPlacement.h"

#include <climits>
#include <cmath>

namespace Orb
{

namespace
{
constexpr uint32_t kEscapeKey = 0x1B;

// Rounds half away from zero and clamps to the int32 range so the cast cannot overflow: 3.5 gives
// 4, -2.5 gives -3, and 1e12 gives INT32_MAX.
int32_t RoundToInt(double value)
{
    const double rounded = std::round(value);
    if (rounded >= double(INT32_MAX))
        return INT32_MAX;
    if (rounded <= double(INT32_MIN))
        return INT32_MIN;
    return int32_t(rounded);
}
} // namespace

LComboMenu::LComboMenu(LControl* parent, const WString& name)
    : LControlClass<LComboMenu, LDropDownControl>(parent, name)
{
}

RCPtr<LPopupMenu> LComboMenu::GetPopupMenu()
{
    return DynamicCast<LPopupMenu>(FindChildByName(u"popupMenu"));
}

RCPtr<LMenuDescriptor> LComboMenu::GetMenuDescriptor()
{
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    return popup ? popup->GetMenuDescriptor() : nullptr;
}

bool LComboMenu::IsDropDownOpen()
{
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    // A visible popup with zero width or height still counts as closed.
    return popup && popup->IsVisible() && popup->GetWidth() > 0 && popup->GetHeight() > 0;
}

RCPtr<LComboMenu> LComboMenu::FindOpenMenu()
{
    // With no parent there are no siblings to search, so only this entry is checked.
    if (!mParent)
        return IsDropDownOpen() ? RCPtr<LComboMenu>(this) : nullptr;
    ChildControlList& siblings = mParent->GetChildren();
    // Walks the siblings from last to first, this entry included, so when several are open the
    // last in child order is returned.
    for (uint32_t i = siblings.GetCount(); i-- > 0;)
        if (LComboMenu* menu = dynamic_cast<LComboMenu*>(siblings.GetAt(i).Get()))
            if (menu->IsDropDownOpen())
                return RCPtr<LComboMenu>(menu);
    return nullptr;
}

void LComboMenu::ShowRestingLook()
{
    ShowLook(mHover ? 1 : 0);
}

int32_t LComboMenu::ShowDropDown(bool show)
{
    // Showing, focusing or hiding the popup can run handlers that drop the last outside reference
    // to this control; the hold keeps it alive until the call returns.
    const RCPtr<LControl> hold(this);
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    if (!popup)
        return E_FAIL;
    if (show)
    {
        const RCPtr<LControl> root = GetRootControl();
        // The start is always the offset recorded in OnCreated, not the popup's current layout, so
        // one clamped open does not shift the next. The point goes to root coordinates so
        // ClampDropDownLeft can compare it with the root's width, then comes back.
        PointD point(mPopupOffsetX, 0.0);
        root->ConvertPointFrom(this, point);
        point.x = ClampDropDownLeft(point.x, popup->GetWidth(), root->GetWidth());
        ConvertPointFrom(root.Get(), point);
        PositionSpec position;
        SizeSpec size;
        popup->GetLayout()->GetLayout(0, position, size);
        // The layout is rewritten only when the left edge actually moves.
        if (point.x != position.abs)
        {
            position.abs = point.x;
            popup->SetLayout(0, position, size);
        }
    }
    popup->SetVisible(show);
    if (show)
    {
        popup->SetFocus(true);
        ShowLook(2);
        // The stored press point is relative to the popup, so the capture continues the same
        // press: a drag onto an item and a release there choose it.
        if (mCapture)
            static_cast<UITarget*>(popup.Get())
                ->CaptureMouse(1, RoundToInt(mPressPoint.x), RoundToInt(mPressPoint.y));
    }
    else
    {
        ShowRestingLook();
    }
    return S_OK;
}

int32_t LComboMenu::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> hold(this);
    // Null conditions count as no bits set, so no edge below can fire.
    const uint32_t previous = conditions ? conditions->GetPrevious() : 0;
    const uint32_t current = conditions ? conditions->GetCurrent() : 0;
    if (IsEnabledInChain(true))
    {
        ShowLook(IsDropDownOpen() ? 2 : (mHover ? 1 : 0));
        // This fires only on a change of the hover bit while the pointer is now over the entry.
        // For example, previous without hover and current with it slides an open menu along the
        // bar.
        if (((previous ^ current) & kConditionHover) != 0 && mHover)
        {
            const RCPtr<LComboMenu> open = FindOpenMenu();
            // The other entry's popup is hidden directly and its look restored before this one
            // opens, so at most one of the pair stays open.
            if (open && open.Get() != this)
            {
                if (const RCPtr<LPopupMenu> other = open->GetPopupMenu())
                    other->SetVisible(false);
                open->ShowRestingLook();
                ShowDropDown(true);
            }
        }
    }
    else
    {
        ShowLook(3);
    }
    // This fires only on the rising edge of the left press. A press at (40, 10) with the popup at
    // (30, 20) stores (10, -10).
    if ((current & kConditionPressedLeft) != 0 && (previous & kConditionPressedLeft) == 0)
        if (const RCPtr<LPopupMenu> popup = GetPopupMenu())
            mPressPoint =
                PointD(conditions->GetPoint().x - popup->GetX(), conditions->GetPoint().y - popup->GetY());
    return LDropDownControl::OnConditionsChanged(conditions);
}

int32_t LComboMenu::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    const RCPtr<LControl> hold(this);
    const uint32_t word = key ? key->GetKeyWord() : 0;
    // A key word with any bit of 0x0F000000 set is not plain and goes to the base unchanged.
    const bool plain = (word & 0x0F000000u) == 0;
    // The open popup leaves Escape to its entry: left unanswered, a menu of the menu bar could not be
    // closed from the keyboard.
    if (key && plain && IsVirtualKeyPress(word) && GetVirtualKeyOf(word) == kEscapeKey && IsDropDownOpen())
    {
        ShowDropDown(false);
        // Focus goes back only when the entry sits in a main menu and the earlier focus holder is
        // still in a root window.
        if (LMainMenu* bar = dynamic_cast<LMainMenu*>(mParent.Get()))
            if (const RCPtr<LControl> previous = bar->GetPreviousFocus();
                previous && previous->GetRootWindow())
                previous->SetFocus(true);
        return S_OK;
    }
    return LDropDownControl::OnKey(key);
}

int32_t LComboMenu::Initialize()
{
    const int32_t result = LDropDownControl::Initialize();
    if (result < 0)
        return E_FAIL;
    CreateClassHandler();
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    if (!popup)
        return E_FAIL;
    // The popup is the sender of both subscriptions; the id strings must match exactly what it
    // sends.
    const RCPtr<LNotificationDistributor> sender(popup.Get());
    mClassHandler->AddHandler(&LComboMenu::OnPopupVisibilityChange, sender,
                              u"NID_VISIBLITY_CONDITION_CHANGE");
    mClassHandler->AddHandler(&LComboMenu::OnPopupItemActivated, sender, u"NID_ITEM_ACTIVATED");
    // Left unset, the popup would hide itself as well as being hidden by OnPopupItemActivated.
    popup->SetClosesItself(false);
    return S_OK;
}

int32_t LComboMenu::OnCreated()
{
    if (const RCPtr<LPopupMenu> popup = GetPopupMenu())
    {
        PositionSpec position;
        SizeSpec size;
        popup->GetLayout()->GetLayout(0, position, size);
        mPopupOffsetX = position.abs;
    }
    return LDropDownControl::OnCreated();
}

int32_t LComboMenu::OnPopupVisibilityChange(const RCPtr<LNotificationDistributor>&,
                                            const RCPtr<LNotification>&)
{
    ShowLook(IsDropDownOpen() ? 2 : (mHover ? 1 : 0));
    // Returning 0 lets the base class tables see the visibility change too.
    return 0;
}

int32_t LComboMenu::OnPopupItemActivated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LControl> hold(this);
    if (const RCPtr<LPopupMenu> popup = GetPopupMenu())
        popup->SetVisible(false);
    ShowRestingLook();
    // Returning 1 marks the notification handled, so the base class tables never receive it.
    return 1;
}

} // namespace Orb
