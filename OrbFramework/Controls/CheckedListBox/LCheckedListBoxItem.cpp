/*
 * Gives a checked list's row access to its child button "checkBox", which the row's methods look
 * up by name on each call and skip when it is missing. Initialize wires the box's hover changes to
 * the row, so a pointer entering the box forces the row's hover look. The check state, icon,
 * visibility and look are set on the box from outside, through the row's methods.
 */
#include "OrbFramework/Controls/CheckedListBox/LCheckedListBoxItem.h"

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

namespace Orb
{

LCheckedListBoxItem::LCheckedListBoxItem(LControl* parent, const WString& name)
    : LControlClass<LCheckedListBoxItem, LListBoxItem>(parent, name)
{
}

RCPtr<LButton> LCheckedListBoxItem::GetCheckBox()
{
    return DynamicCast<LButton>(FindChildByName(u"checkBox"));
}

void LCheckedListBoxItem::SetCheckBoxChecked(bool checked)
{
    if (const RCPtr<LButton> box = GetCheckBox())
        box->SetNormalizedValue(checked ? 1.0 : 0.0);
}

void LCheckedListBoxItem::SetCheckBoxVisible(bool visible)
{
    if (const RCPtr<LButton> box = GetCheckBox())
        box->SetVisible(visible);
}

int32_t LCheckedListBoxItem::SetCheckBoxIcon(const RCPtr<LBitmap>& bitmap)
{
    // Walks the box's looks from the last to the first and sets image 0 only on those that exist,
    // so gaps in the look list are skipped.
    if (const RCPtr<LButton> box = GetCheckBox())
        for (int32_t look = int32_t(box->GetLooks().GetCount()); look-- > 0;)
            if (box->GetLook(look))
                box->SetLookImage(bitmap, 0, look, true);
    return S_OK;
}

int32_t LCheckedListBoxItem::SetCheckBoxLook(int32_t lookIndex)
{
    const RCPtr<LButton> box = GetCheckBox();
    if (!box || !AreNotificationsEnabled())
        return 1;
    return box->ShowLook(lookIndex);
}

bool LCheckedListBoxItem::ShowLookIndex(int32_t lookIndex)
{
    return SetLookWeight(lookIndex, 1.0f, true) >= 0;
}

int32_t LCheckedListBoxItem::Initialize()
{
    const int32_t result = LListBoxItem::Initialize();
    // The class handler must exist before AddHandler uses mClassHandler; the handler and the box
    // settings are added even when the base Initialize failed, whose result is still returned.
    CreateClassHandler();
    if (const RCPtr<LButton> box = GetCheckBox())
    {
        mClassHandler->AddHandler(&LCheckedListBoxItem::OnCheckBoxHoverChange,
                                  RCPtr<LNotificationDistributor>(box.Get()), u"NID_HOVER_CONDITION_CHANGE");
        box->SetFocusable(true);
        box->SetUseParentToolTip(true);
    }
    return result;
}

int32_t LCheckedListBoxItem::OnCheckBoxHoverChange(const RCPtr<LNotificationDistributor>&,
                                                   const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions =
        notification ? dynamic_cast<const LConditionsParam*>(notification->GetParameter().Get()) : nullptr;
    // Only a rising edge of hover counts: entering gives true, while leaving or any other
    // condition change while hovering gives false, so the forced hover is cleared then too.
    const bool entered = conditions != nullptr && (conditions->GetCurrent() & kConditionHover) != 0 &&
                         (conditions->GetPrevious() & kConditionHover) == 0;
    SetForcedHover(entered);
    return 0;
}

} // namespace Orb
