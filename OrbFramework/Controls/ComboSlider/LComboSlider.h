// A value shown as text that opens a panel holding a slider to change it ("Framework.ComboSlider"). The
// child "dropDownPanel" holds the child "slider"; the slider and the control share one normalized value,
// so a drag of the slider changes the text at once. The panel opens below the control, pulled left so
// that it stays inside the root control. Without the panel the control is a plain value text.
#pragma once

#include "OrbFramework/Controls/DropDown/LDropDownControl.h"
#include "OrbFramework/Controls/Panel/LPanel.h"

namespace Orb
{

class LComboSlider : public LControlClass<LComboSlider, LDropDownControl>
{
public:
    LComboSlider(LControl* parent, const WString& name);

    const RCPtr<LPanel>& GetDropDownPanel() const { return mDropDownPanel; }
    int32_t GetDecimals() const { return mDecimals; }

    // ---- Overrides ----
    // The slider first, then the control's own value.
    double SetNormalizedValue(double t) override;
    // The slider follows; the text is the value with the control's decimals.
    int32_t OnValueChanged() override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // E_FAIL when the drop-down base fails; 0 otherwise, with or without a panel.
    int32_t Initialize() override;
    bool IsDropDownOpen() override;
    // E_FAIL without a panel.
    int32_t ShowDropDown(bool show) override;

protected:
    ~LComboSlider() override = default;

private:
    int32_t OnSliderValueChange(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification);
    RCPtr<LControl> GetSlider() const;
    void UpdateLook();

    RCPtr<LPanel> mDropDownPanel;
    int32_t mDecimals = 0;
};

} // namespace Orb
