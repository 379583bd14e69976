/*
 * Keeps a check record per item (flag and icon) in mCheckedItems, which stands in for the base
 * list's item storage through the item and record overrides, and a running mCheckedCount. A
 * visible row may hold a check box button. AdoptCheckBox and WireCheckBox subscribe the list to
 * that box's value change (auto check) or left click. UpdateRow pushes the item's state back onto
 * the box with the value notification muted. OnCheckBox turns a box change into a record change, a
 * selection and a notification. Initialize creates the class handler, collects skin icons from
 * look 3 and wires the boxes of rows made earlier.
 */
#include "OrbFramework/Controls/CheckedListBox/LCheckedListBox.h"

#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include <algorithm>
#include <typeinfo>

namespace Orb
{

LCheckedListBox::LCheckedListBox(LControl* parent, const WString& name)
    : LControlClass<LCheckedListBox, LListBox>(parent, name)
{
}

uint32_t LCheckedListBox::GetItemCount() const
{
    return uint32_t(mCheckedItems.size());
}

LListBox::SItem& LCheckedListBox::GetItem(uint32_t index)
{
    return mCheckedItems[index];
}

const LListBox::SItem& LCheckedListBox::GetItem(uint32_t index) const
{
    return mCheckedItems[index];
}

LCheckedListBox::SItem& LCheckedListBox::GetCheckedItem(uint32_t index)
{
    return mCheckedItems[index];
}

const LCheckedListBox::SItem& LCheckedListBox::GetCheckedItem(uint32_t index) const
{
    return mCheckedItems[index];
}

void LCheckedListBox::InsertItemRecord(uint32_t index)
{
    // The index is clamped to the end, so an index past the last appends.
    mCheckedItems.insert(mCheckedItems.begin() + std::min<size_t>(index, mCheckedItems.size()), SItem());
}

void LCheckedListBox::UncountRecord(uint32_t index)
{
    // Must run before the record is erased, since it reads the item's check state.
    if (IsItemChecked(index))
        CountCheckChange(false);
}

void LCheckedListBox::RemoveItemRecord(uint32_t index)
{
    if (index >= mCheckedItems.size())
        return;
    // A deleted checked item leaves the count: kept in it, the count stays one too high and a menu or
    // combo box that reads it shows a check no item has.
    UncountRecord(index);
    mCheckedItems.erase(mCheckedItems.begin() + index);
}

void LCheckedListBox::SwapItems(uint32_t a, uint32_t b)
{
    std::swap(mCheckedItems[a], mCheckedItems[b]);
}

int32_t LCheckedListBox::DeleteItem(uint32_t index)
{
    const RCPtr<LControl> hold(this);
    // Comparing the count before and after shows whether a checked item went. Deleting one checked
    // item out of 3 leaves 2 and sends the notification; deleting an unchecked item sends nothing.
    const int32_t checkedBefore = mCheckedCount;
    const int32_t result = LListBox::DeleteItem(index);
    // The count fell without any box changing, so no check change reports it: whoever shows the count
    // (the checked combo box's looks) hears of it here, once the list is whole again.
    if (mCheckedCount != checkedBefore)
        DistributeNotification(u"NID_CHECKED_ITEM_DELETED");
    return result;
}

int32_t LCheckedListBox::SetItemCount(uint32_t count)
{
    const int32_t result = LListBox::SetItemCount(count);
    // Recounted from the remaining records after the resize.
    RecountChecked();
    return result;
}

int32_t LCheckedListBox::RecountChecked()
{
    int32_t checked = 0;
    for (uint32_t i = 0; i < GetItemCount(); ++i)
        checked += GetCheckedItem(i).checked == 1 ? 1 : 0;
    mCheckedCount = checked;
    return S_OK;
}

bool LCheckedListBox::IsItemChecked(uint32_t index) const
{
    return index < GetItemCount() && GetCheckedItem(index).checked != 0;
}

int32_t LCheckedListBox::SetItemChecked(uint32_t index, bool checked)
{
    // An out-of-range index or an unchanged state does nothing, so repeated calls cannot count
    // twice.
    if (index >= GetItemCount() || (GetCheckedItem(index).checked != 0) == checked)
        return S_OK;
    GetCheckedItem(index).checked = checked ? 1 : 0;
    CountCheckChange(checked);
    // The row index comes back through the reference and is not used here.
    int32_t row = -1;
    UpdateRow(index, row);
    return S_OK;
}

RCPtr<LBitmap> LCheckedListBox::GetItemIcon(uint32_t index) const
{
    if (index >= GetItemCount())
        return nullptr;
    // A skin icon list takes precedence over per-item icons and repeats: with 3 icons, item 4
    // shows icon 1.
    if (!mIcons.empty())
        return mIcons[index % mIcons.size()];
    return GetCheckedItem(index).icon;
}

RCPtr<LCheckedListBoxItem> LCheckedListBox::GetCheckedRow(uint32_t rowIndex) const
{
    // Rows that are not checked-list rows give null.
    return RCPtr<LCheckedListBoxItem>(dynamic_cast<LCheckedListBoxItem*>(GetRow(rowIndex)));
}

void LCheckedListBox::WireCheckBox(LButton* box, bool autoCheck)
{
    const RCPtr<LNotificationDistributor> sender(box);
    // Auto-check boxes set their own value on a click, so the list reacts to the value change.
    // Without auto check it reacts to the click and reports NID_ITEM_CHECKBOX_CLICKED.
    if (autoCheck)
        mClassHandler->AddHandler(&LCheckedListBox::OnCheckBoxValueChange, sender, u"NID_VALUE_CHANGE");
    else
        mClassHandler->AddHandler(&LCheckedListBox::OnCheckBoxClicked, sender, u"NID_LEFT_CLICK");
}

void LCheckedListBox::AdoptCheckBox(LButton* box)
{
    box->SetInert(mCheckBoxesInert);
    box->SetAutoValueSet(mAutoCheck);
    // Before Initialize creates the class handler, the box is only configured; Initialize wires it
    // later.
    if (mClassHandler)
        WireCheckBox(box, mAutoCheck);
}

int32_t LCheckedListBox::SetAutoCheck(bool autoCheck)
{
    if (autoCheck == mAutoCheck)
        return S_OK;
    mAutoCheck = autoCheck;
    // Each existing box loses its old subscription before the new one is added, so the list never
    // hears both kinds from one box.
    for (uint32_t row = GetRowCount(); row-- > 0;)
    {
        const RCPtr<LCheckedListBoxItem> item = GetCheckedRow(row);
        const RCPtr<LButton> box = item ? item->GetCheckBox() : nullptr;
        if (!box)
            continue;
        box->SetAutoValueSet(autoCheck);
        if (!mClassHandler)
            continue;
        const RCPtr<LNotificationDistributor> sender(box.Get());
        // The subscription to remove is the one that matches the previous mode.
        const char16_t* old = autoCheck ? u"NID_LEFT_CLICK" : u"NID_VALUE_CHANGE";
        LNotificationClient::Unsubscribe(sender, old);
        mClassHandler->RemoveHandler(sender, old);
        WireCheckBox(box.Get(), autoCheck);
    }
    return S_OK;
}

int32_t LCheckedListBox::SetCheckBoxesInert(bool inert)
{
    mCheckBoxesInert = inert;
    for (uint32_t row = GetRowCount(); row-- > 0;)
        if (const RCPtr<LCheckedListBoxItem> item = GetCheckedRow(row))
            if (const RCPtr<LButton> box = item->GetCheckBox())
                box->SetInert(inert);
    return S_OK;
}

int32_t LCheckedListBox::AddRow()
{
    const int32_t result = LListBox::AddRow();
    // The new row is taken to be the last one.
    if (GetRowCount() == 0)
        return result;
    const RCPtr<LCheckedListBoxItem> row = GetCheckedRow(GetRowCount() - 1);
    const RCPtr<LButton> box = row ? row->GetCheckBox() : nullptr;
    // A row without a box is a plain row here: nothing to wire.
    if (box)
        AdoptCheckBox(box.Get());
    return result;
}

int32_t LCheckedListBox::UpdateRow(uint32_t itemIndex, int32_t& rowIndex)
{
    const int32_t result = LListBox::UpdateRow(itemIndex, rowIndex);
    // On failure, or when no row shows this item, there is nothing for the box to mirror.
    if (result < 0 || rowIndex < 0)
        return result;
    const RCPtr<LCheckedListBoxItem> row = GetCheckedRow(uint32_t(rowIndex));
    const RCPtr<LButton> box = row ? row->GetCheckBox() : nullptr;
    if (!box)
        return result;
    const auto apply = [&]
    {
        // A row past the last item gets its box cleared and hidden.
        if (itemIndex >= GetItemCount())
        {
            row->SetCheckBoxChecked(false);
            row->SetCheckBoxIcon(nullptr);
            row->SetCheckBoxVisible(false);
            return;
        }
        row->SetCheckBoxChecked(GetCheckedItem(itemIndex).checked != 0);
        row->SetCheckBoxIcon(GetItemIcon(itemIndex));
        row->SetCheckBoxVisible(true);
    };
    const RCPtr<LNotificationDistributor> sender(box.Get());
    // Muting applies only when the box is wired for value changes; in click mode, setting its
    // value triggers no list handler.
    if (mAutoCheck && mClassHandler && mClassHandler->HasHandler(sender, u"NID_VALUE_CHANGE"))
    {
        // The value set here is the list's own: it must not come back as a check change.
        CAutoNotificationDisabler<LCheckedListBox> quiet(mClassHandler, sender, u"NID_VALUE_CHANGE");
        apply();
    }
    else
    {
        apply();
    }
    return result;
}

int32_t LCheckedListBox::OnCheckBox(const RCPtr<LNotificationDistributor>& sender, bool clicked)
{
    LControl* box = dynamic_cast<LControl*>(sender.Get());
    if (box == nullptr || box->GetParent() == nullptr)
        return 1;
    // A box is traced to its item through the row that is its parent.
    const int32_t index = GetItemIndexOfRow(box->GetParent());
    // Spare rows below the last item show no item: their boxes change nothing.
    if (index < 0 || uint32_t(index) >= GetItemCount())
        return 1;
    const RCPtr<LControl> hold(this);
    const double value = box->GetNormalizedValue();
    const ConstRCPtr<LIndexedDataWithValueParam> param(new LIndexedDataWithValueParam(nullptr, index, value));
    const bool on = value >= 0.5;
    // The record follows the box value. Only the value-change path adjusts mCheckedCount.
    GetCheckedItem(uint32_t(index)).checked = on ? 1 : 0;
    if (!clicked)
        CountCheckChange(on);
    // A box change also selects its item.
    SelectItems(index, index, !mMultiSelect);
    DistributeNotification(clicked ? u"NID_ITEM_CHECKBOX_CLICKED" : u"NID_ITEM_CHECK_CHANGE", param);
    return 1;
}

int32_t LCheckedListBox::OnCheckBoxValueChange(const RCPtr<LNotificationDistributor>& sender,
                                               const RCPtr<LNotification>&)
{
    return OnCheckBox(sender, false);
}

int32_t LCheckedListBox::OnCheckBoxClicked(const RCPtr<LNotificationDistributor>& sender,
                                           const RCPtr<LNotification>&)
{
    return OnCheckBox(sender, true);
}

bool LCheckedListBox::CollectIcons()
{
    // Returns false when there is no look 3. Returns true whenever look 3 exists, even if it
    // yields no images or has no descriptor.
    if (GetLooks().GetCount() <= 3)
        return false;
    const RCPtr<LLook> look = GetLooks().GetAt(3);
    if (!look)
        return false;
    if (!look->GetDescriptor())
        return true;
    const LLookDescriptor& descriptor = *look->GetDescriptor();
    const auto take = [&](const RCPtr<LDockedPart>& docked)
    {
        if (!docked)
            return;
        // Only parts with a bitmap contribute, the client part first and then the non-client parts
        // in order.
        if (const RCPtr<LVisualPart> part = docked->GetVisualPart(); part && part->GetBitmap())
            mIcons.push_back(part->GetBitmap());
    };
    take(descriptor.mClientPart);
    for (uint32_t i = 0; i < descriptor.mNonClientParts.GetCount(); ++i)
        take(descriptor.mNonClientParts.GetAt(i));
    return true;
}

int32_t LCheckedListBox::Initialize()
{
    const int32_t result = LListBox::Initialize();
    // The handler must exist before any box can be wired, so the rows already present are adopted
    // after it is created.
    CreateClassHandler();
    // Only a plain checked list reads an icon list from its skin; the menus and trees built on it do not.
    // A look 3 makes it an icon list, whose boxes only display, whether or not its parts hold images.
    if (typeid(*this) == typeid(LCheckedListBox) && CollectIcons())
        SetCheckBoxesInert(true);
    // Rows made before the table existed get their boxes wired now.
    for (uint32_t row = 0; row < GetRowCount(); ++row)
        if (const RCPtr<LCheckedListBoxItem> item = GetCheckedRow(row))
            if (const RCPtr<LButton> box = item->GetCheckBox())
                AdoptCheckBox(box.Get());
    // The base's result is returned, although the steps above run whatever it was.
    return result;
}

} // namespace Orb
