// The choice list of the editor's panels ("Framework.ComboBox", "Framework.ComboTextBox"): shows the
// chosen item's text and opens its child "listBox" (in popup mode) below or above itself to choose
// another. Its items are the entries "ITEM.00", "ITEM.01", ... of its own string table; the create
// param "INITIAL_SELECTED_INDEX" (default 0) names the item chosen at creation. A new choice is sent as
// "NID_SELECTION_CHANGE"; "NID_DROPDOWN_OPENING" goes out before the list is placed.
//
// No choice is a state of its own: an index outside the items clears the shown text and
// GetSelectedIndex answers -1 (HasSelection false), so a caller never mistakes it for the item shown
// before. Typing while the combo box or its list has the focus finds the next item whose text begins
// with what was typed (the typed text starts anew after a pause of a second).
//
// An optional child "textBox" makes it editable: a validated text selects the matching item.
//
// Looks: 0 normal, 1 focus, 2 hover, 3 hover and focus, 4 open, 5 open and hover, 6 disabled.
#pragma once

#include "OrbFramework/Controls/DropDown/LDropDownControl.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"

namespace Orb
{

class LComboBox : public LControlClass<LComboBox, LDropDownControl>
{
public:
    LComboBox(LControl* parent, const WString& name);

    // ---- Own virtual operations, in table order ----
    // The list's result; E_FAIL without a list.
    virtual int32_t SetItemCount(uint32_t count);
    // The chosen index after the call; -1 (no choice, shown as an empty text) for an index outside the
    // items.
    virtual int32_t SetSelectedIndex(int32_t index);
    virtual int32_t UpdateLook();

    // ---- Items ----
    // The new item's index, or a negative result.
    int32_t AddItem(const WString& text);
    int32_t InsertItemAt(uint32_t index, const ConstRCPtr<LTaggableObject>& data);
    ConstRCPtr<LTaggableObject> GetItemData(uint32_t index) const;
    uint32_t GetItemCount() const { return mListBox ? mListBox->GetItemCount() : 0; }
    int32_t GetSelectedIndex() const { return mSelectedIndex; }
    bool HasSelection() const { return mSelectedIndex >= 0; }
    int32_t GetInitialSelectedIndex() const { return mInitialSelectedIndex; }
    const RCPtr<LListBox>& GetListBox() const { return mListBox; }
    // Makes the list at least as wide as the combo box and at least one row tall.
    int32_t AdjustListSize();

    // ---- Overrides ----
    bool IsDropDownOpen() override;
    int32_t ShowDropDown(bool show) override;
    int32_t SetText(const WString& text) override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnKey(const ConstRCPtr<LKeyParam>& key) override;
    // Tab in the open list closes it and moves on from the combo box.
    int32_t OnTabKey(const ConstRCPtr<LKeyParam>& key) override;
    int32_t Initialize() override;
    int32_t ApplyCreateParams() override;
    int32_t OnCreated() override;
    WString GetToolTipText() const override;
    int32_t ReleaseInternalReferences() override;

protected:
    ~LComboBox() override;

private:
    int32_t OnListVisibility(const RCPtr<LNotificationDistributor>& sender,
                             const RCPtr<LNotification>& notification);
    int32_t OnListActivated(const RCPtr<LNotificationDistributor>& sender,
                            const RCPtr<LNotification>& notification);
    int32_t OnTextBoxForward(const RCPtr<LNotificationDistributor>& sender,
                             const RCPtr<LNotification>& notification);
    int32_t OnTextBoxValidated(const RCPtr<LNotificationDistributor>& sender,
                               const RCPtr<LNotification>& notification);
    int32_t OnTextBoxFocus(const RCPtr<LNotificationDistributor>& sender,
                           const RCPtr<LNotification>& notification);

    // keepText: the caller has just set the shown text (SetText), which stays when nothing matches.
    int32_t SelectIndex(int32_t index, bool keepText);
    void ShowChoiceText(const WString& text);
    // A typed character: the next item whose text begins with the typed text; true when used.
    bool FindTyped(char16_t character);

    RCPtr<LListBox> mListBox;
    RCPtr<LControl> mTextBox;
    int32_t mSelectedIndex = -1;
    int32_t mInitialSelectedIndex = 0;
    // The last left press, in the combo box's own coordinates.
    PointD mPressPoint;
    bool mAddUnknownTexts = false;
    bool mMatchCase = false;
    // Set while SetText chooses the item its text names: the text stays when no item matches.
    bool mChoosingByText = false;
    WString mTyped;
    double mLastTypedTime = -1.0;
};

} // namespace Orb
