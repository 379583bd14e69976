/*
 * Couples a combo box with its checked-list child "listBox" and its optional button "checkBox".
 * Initialize fails unless the list is found. After that, selection changes copy the chosen item's
 * check state and icon onto the button. The list's check-change and deleted-item notifications
 * call UpdateLook, which shifts the look seven up while any item is checked. When the list carries
 * icons, the button becomes inert.
 */
#include "OrbFramework/Controls/CheckedComboBox/LCheckedComboBox.h"

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Notification/LNotification.h"

namespace Orb
{

LCheckedComboBox::LCheckedComboBox(LControl* parent, const WString& name)
    : LControlClass<LCheckedComboBox, LComboBox>(parent, name)
{
}

void LCheckedComboBox::SetCheckBoxInert(bool inert)
{
    mCheckBoxInert = inert;
    // The flag is stored even without a check box.
    if (LButton* box = dynamic_cast<LButton*>(FindChildByName(u"checkBox").Get()))
        box->SetInert(inert);
}

int32_t LCheckedComboBox::Initialize()
{
    // The list is looked up before LComboBox::Initialize runs. If the child is missing or is not a
    // checked list, Initialize fails even when the base succeeded.
    mCheckedList = DynamicCast<LCheckedListBox>(FindChildByName(u"listBox"));
    if (LComboBox::Initialize() < 0 || !mCheckedList)
        return E_FAIL;
    if (const RCPtr<LControl> box = FindChildByName(u"checkBox"))
        box->SetUseParentToolTip(true);
    mCheckedList->SetPopupMode(true);
    // A list with icons turns the box into a display of the chosen item's icon.
    if (mCheckedList->GetIconCount() > 0)
        SetCheckBoxInert(true);
    CreateClassHandler();
    mClassHandler->AddHandler(&LCheckedComboBox::OnItemCheckChange,
                              RCPtr<LNotificationDistributor>(mCheckedList.Get()), u"NID_ITEM_CHECK_CHANGE");
    mClassHandler->AddHandler(&LCheckedComboBox::OnCheckedItemDeleted,
                              RCPtr<LNotificationDistributor>(mCheckedList.Get()),
                              u"NID_CHECKED_ITEM_DELETED");
    return S_OK;
}

void LCheckedComboBox::ShowIconOnCheckBox(LControl& box, const RCPtr<LBitmap>& icon)
{
    // Every look gets the image, so the icon stays whichever look the box shows.
    for (uint32_t look = box.GetLooks().GetCount(); look-- > 0;)
        box.SetLookImage(icon, 0, int32_t(look), false);
}

int32_t LCheckedComboBox::OnCreated()
{
    if (const RCPtr<LControl> box = FindChildByName(u"checkBox"))
    {
        const int32_t selected = GetSelectedIndex();
        // No selection, or no list, clears the icon.
        ShowIconOnCheckBox(*box, selected >= 0 && mCheckedList ? mCheckedList->GetItemIcon(uint32_t(selected))
                                                               : RCPtr<LBitmap>());
    }
    return LComboBox::OnCreated();
}

int32_t LCheckedComboBox::SetSelectedIndex(int32_t index)
{
    if (const RCPtr<LControl> box = FindChildByName(u"checkBox"))
    {
        RCPtr<LBitmap> icon;
        // An out-of-range index clears the icon but leaves the box's check value as it was.
        if (mCheckedList && index >= 0 && uint32_t(index) < mCheckedList->GetItemCount())
        {
            box->SetNormalizedValue(mCheckedList->IsItemChecked(uint32_t(index)) ? 1.0 : 0.0);
            icon = mCheckedList->GetItemIcon(uint32_t(index));
        }
        ShowIconOnCheckBox(*box, icon);
    }
    return LComboBox::SetSelectedIndex(index);
}

int32_t LCheckedComboBox::SetItemCount(uint32_t count)
{
    const int32_t result = LComboBox::SetItemCount(count);
    UpdateLook();
    return result;
}

int32_t LCheckedComboBox::UpdateLook()
{
    const int32_t result = LComboBox::UpdateLook();
    // The checked range repeats the combo box's seven looks seven further on.
    if (mCheckedList && mCheckedList->GetCheckedCount() > 0 && GetShownLookIndex() >= 0)
        return ShowLook(GetShownLookIndex() + 7);
    return result;
}

int32_t LCheckedComboBox::OnItemCheckChange(const RCPtr<LNotificationDistributor>&,
                                            const RCPtr<LNotification>& notification)
{
    const RCPtr<LControl> hold(this);
    // Only then can the look move between the unchecked and the checked range.
    if (mCheckedList && mCheckedList->GetCheckedCount() <= 1)
        UpdateLook();
    // The list's parameter is forwarded unchanged, so listeners of the combo box get the same item
    // index and value.
    DistributeNotification(u"NID_ITEM_CHECK_CHANGE",
                           notification ? ConstRCPtr<LRefCountedObject>(notification->GetParameter().Get())
                                        : ConstRCPtr<LRefCountedObject>());
    return 1;
}

int32_t LCheckedComboBox::OnCheckedItemDeleted(const RCPtr<LNotificationDistributor>&,
                                               const RCPtr<LNotification>&)
{
    // Deleting the last checked item empties the count with no check change: without this the looks
    // would stay in the checked range until the pointer or the focus next moved.
    if (mCheckedList && mCheckedList->GetCheckedCount() == 0)
        UpdateLook();
    return 1;
}

} // namespace Orb
