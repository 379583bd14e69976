/*
 * Opens and closes a drop-down part in answer to focus changes and presses, and leaves the part
 * itself to the derived class through IsDropDownOpen and ShowDropDown.
 */
#include "OrbFramework/Controls/DropDown/LDropDownControl.h"

namespace Orb
{

LDropDownControl::LDropDownControl(LControl* parent, const WString& name)
    : LControlClass<LDropDownControl, LControl>(parent, name)
{
}

int32_t LDropDownControl::Initialize()
{
    const int32_t result = LControl::Initialize();
    CreateClassHandler();
    // Registered as required on the control itself, so OnOwnMouseDown sees the control's own
    // presses and can turn a closing SetFocus into an ignored press.
    AddRequiredHandler(&LDropDownControl::OnOwnMouseDown, RCPtr<LNotificationDistributor>(this),
                       u"NID_MOUSE_DOWN", ORB_THROW_SITE);
    return result;
}

int32_t LDropDownControl::SetFocus(bool forward)
{
    // Holds a reference to the control until SetFocus returns, across the base call and
    // ShowDropDown.
    const RCPtr<LControl> hold(this);
    const int32_t result = LControl::SetFocus(forward);
    if (IsDropDownOpen())
    {
        ShowDropDown(false);
        mClosedOnFocus = true;
    }
    else
    {
        mClosedOnFocus = false;
    }
    return result;
}

int32_t LDropDownControl::OnOwnMouseDown(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (mClosedOnFocus)
        mIgnoreNextPress = true;
    return 0;
}

int32_t LDropDownControl::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (!conditions)
        return S_OK;
    // Only bits that were clear before and are set now: previous 0b01 and current 0b11 give 0b10.
    const uint32_t risen = conditions->GetCurrent() & ~conditions->GetPrevious();
    if ((risen & kConditionPressedLeft) != 0)
    {
        if (mIgnoreNextPress)
            mIgnoreNextPress = false;
        else
            ShowDropDown(true);
    }
    return S_OK;
}

int32_t LDropDownControl::KillFocus()
{
    const RCPtr<LControl> hold(this);
    ShowDropDown(false);
    return LControl::KillFocus();
}

} // namespace Orb
