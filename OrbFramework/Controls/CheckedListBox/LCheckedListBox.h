// A list box whose rows carry a check box and whose items carry a checked flag and an optional icon
// ("Framework.CheckedListBox", "Framework.ListBoxWithIcons"). With auto check (the default) a row's box
// toggles itself and the list reports "NID_ITEM_CHECK_CHANGE"; without it the list reports the click
// ("NID_ITEM_CHECKBOX_CLICKED"). Deleting a checked item sends "NID_CHECKED_ITEM_DELETED". A skin turns
// a plain checked list into an icon list by giving its look 3 one docked part per icon. The base of the
// popup menu and the tree view.
#pragma once

#include "OrbFramework/Controls/CheckedListBox/LCheckedListBoxItem.h"
#include "OrbFramework/Controls/CheckedListBox/LIndexedDataParam.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"

#include <vector>

namespace Orb
{

class LBitmap;

class LCheckedListBox : public LControlClass<LCheckedListBox, LListBox>
{
public:
    struct SItem : LListBox::SItem
    {
        uint8_t checked = 0;
        RCPtr<LBitmap> icon;
    };

    LCheckedListBox(LControl* parent, const WString& name);

    // ---- Own virtual operations ----
    virtual int32_t SetAutoCheck(bool autoCheck);
    virtual int32_t RecountChecked();
    // Valid indices only. A derived list with larger records overrides these with the record operations.
    virtual SItem& GetCheckedItem(uint32_t index);
    virtual const SItem& GetCheckedItem(uint32_t index) const;

    // False at or past the count.
    bool IsItemChecked(uint32_t index) const;
    // Nothing at or past the count or when unchanged; the item's row shows it without a notification.
    int32_t SetItemChecked(uint32_t index, bool checked);
    // Null at or past the count; the shared icon list (by index modulo its size) before the item's own.
    RCPtr<LBitmap> GetItemIcon(uint32_t index) const;
    int32_t SetCheckBoxesInert(bool inert);
    // The row when it is a checked row, else null (also past the rows).
    RCPtr<LCheckedListBoxItem> GetCheckedRow(uint32_t rowIndex) const;
    int32_t GetCheckedCount() const { return mCheckedCount; }
    bool GetAutoCheck() const { return mAutoCheck; }
    bool GetCheckBoxesInert() const { return mCheckBoxesInert; }
    uint32_t GetIconCount() const { return uint32_t(mIcons.size()); }

    // ---- Overrides of the list box ----
    int32_t Initialize() override;
    uint32_t GetItemCount() const override;
    int32_t SetItemCount(uint32_t count) override;
    // Sends "NID_CHECKED_ITEM_DELETED" (no parameter) after deleting a checked item.
    int32_t DeleteItem(uint32_t index) override;
    int32_t AddRow() override;
    int32_t UpdateRow(uint32_t itemIndex, int32_t& rowIndex) override;
    void SwapItems(uint32_t a, uint32_t b) override;
    LListBox::SItem& GetItem(uint32_t index) override;
    const LListBox::SItem& GetItem(uint32_t index) const override;
    void InsertItemRecord(uint32_t index) override;
    void RemoveItemRecord(uint32_t index) override;

protected:
    ~LCheckedListBox() override = default;

    // The count moves by one with every change of a record's flag and with the removal of a checked
    // record, in this list and in every list built on it, so it never needs a walk over the records.
    void CountCheckChange(bool checked) { mCheckedCount += checked ? 1 : -1; }
    // Before a record is erased: a checked one leaves the count.
    void UncountRecord(uint32_t index);

private:
    int32_t OnCheckBoxValueChange(const RCPtr<LNotificationDistributor>& sender,
                                  const RCPtr<LNotification>& notification);
    int32_t OnCheckBoxClicked(const RCPtr<LNotificationDistributor>& sender,
                              const RCPtr<LNotification>& notification);
    int32_t OnCheckBox(const RCPtr<LNotificationDistributor>& sender, bool clicked);
    void WireCheckBox(LButton* box, bool autoCheck);
    // A new row's box takes the list's inert and auto-check settings and its handler.
    void AdoptCheckBox(LButton* box);
    // The icons of look 3's docked parts; false when the list has no look 3.
    bool CollectIcons();

    std::vector<SItem> mCheckedItems;
    bool mCheckBoxesInert = false;
    bool mAutoCheck = true;
    int32_t mCheckedCount = 0;
    std::vector<RCPtr<LBitmap>> mIcons;
};

} // namespace Orb
