// The row control of the list box ("Framework.ListBoxItem", "Framework.OverlayButton"). A row never
// owns an item: the list writes the item's text, value and flags into it and recycles it while it
// scrolls. It shows its state through the fourteen looks: 0/1/2 normal, hover, pressed; +3 marked; +7
// on (value 0.5 or more); 6 and 13 disabled off and on; a blank row always shows 13 and no text.
// Rows never take the focus. In popup mode a press on a row is captured by the list instead, so the
// list follows the pointer until the button is released.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"

namespace Orb
{

class LListBoxItem : public LControl
{
public:
    LListBoxItem(LControl* parent, const WString& name);

    // ---- Own operations ----
    // The look the row's state calls for, 0..13.
    virtual int32_t ComputeLookIndex() const;

    // Shows ComputeLookIndex alone and repaints the row.
    void RefreshLook();
    // A row that becomes blank loses its text; the list writes the text before it clears the flag.
    void SetBlank(bool blank);
    bool IsBlank() const { return mBlank; }
    // Set by the list; RefreshLook follows.
    void SetMarked(bool marked) { mMarked = marked; }
    bool IsMarked() const { return mMarked; }
    void SetPopupMode(bool popupMode) { mPopupMode = popupMode; }
    bool IsPopupMode() const { return mPopupMode; }
    bool IsOn() const { return GetNormalizedValue() >= 0.5; }
    // A row without a tooltip of its own shows its list's.
    void SetUseParentToolTip(bool use) { mUseParentToolTip = use; }

    // ---- Overrides of the control base ----
    int32_t OnValueChanged() override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t OnCreated() override;
    WString GetToolTipText() const override;
    int32_t CaptureMouse(uint32_t button, int32_t x, int32_t y) override;

protected:
    ~LListBoxItem() override = default;

private:
    bool mMarked = false;
    bool mPopupMode = false;
    bool mBlank = false;
};

} // namespace Orb
