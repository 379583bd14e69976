// A combo box whose list is a checked list ("Framework.CheckedComboBox", "Framework.ComboBoxWithIcons").
// Its optional child button "checkBox" mirrors the chosen item (check state and icon), its looks 7 to 13
// repeat looks 0 to 6 while any item is checked (also after deleted items changed the count), and it
// passes the list's "NID_ITEM_CHECK_CHANGE" on.
#pragma once

#include "OrbFramework/Controls/CheckedListBox/LCheckedListBox.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"

namespace Orb
{

class LCheckedComboBox : public LControlClass<LCheckedComboBox, LComboBox>
{
public:
    LCheckedComboBox(LControl* parent, const WString& name);

    // The check box only shows the chosen item (it takes no pointer input) while inert.
    void SetCheckBoxInert(bool inert);
    bool IsCheckBoxInert() const { return mCheckBoxInert; }
    const RCPtr<LCheckedListBox>& GetCheckedList() const { return mCheckedList; }

    // ---- Overrides ----
    // E_FAIL when the combo box fails or its "listBox" is no checked list.
    int32_t Initialize() override;
    int32_t OnCreated() override;
    int32_t SetItemCount(uint32_t count) override;
    int32_t SetSelectedIndex(int32_t index) override;
    int32_t UpdateLook() override;

protected:
    ~LCheckedComboBox() override = default;

private:
    int32_t OnItemCheckChange(const RCPtr<LNotificationDistributor>& sender,
                              const RCPtr<LNotification>& notification);
    int32_t OnCheckedItemDeleted(const RCPtr<LNotificationDistributor>& sender,
                                 const RCPtr<LNotification>& notification);
    // Every look of the check box shows the image (null clears it).
    void ShowIconOnCheckBox(LControl& box, const RCPtr<LBitmap>& icon);

    RCPtr<LCheckedListBox> mCheckedList;
    bool mCheckBoxInert = false;
};

} // namespace Orb
