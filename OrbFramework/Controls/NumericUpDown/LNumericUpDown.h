// The numeric entry field of the library ("Framework.NumericUpDown"): a text box that always shows the
// field's value as a number, and an up and a down button that step it. Typed or pasted text becomes the
// value when the text box validates it (Enter, leaving the field); the buttons, held or clicked, and the
// Up and Down keys step by one. The value is held at the precision the field shows: what the text box
// shows is what the field stores and what its "NID_VALUE_CHANGE" carries.
#pragma once

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/Controls/TextBox/LTextBox.h"

namespace Orb
{

class LNumericUpDown : public LControlClass<LNumericUpDown, LPanel>
{
public:
    LNumericUpDown(LControl* parent, const WString& name);

    // The value as the field shows it: rounded to its decimals.
    double GetFieldValue() const;
    // Rounded to the decimals, clamped to the range, stored so that the range conversion gives it back.
    double SetFieldValue(double value);
    WString FormatValue() const;
    void UpdateCharacterFilter();
    int32_t GetDecimals() const { return mDecimals; }
    double GetStep() const { return mStep; }
    const RCPtr<LTextBox>& GetTextBox() const { return mTextBox; }
    const RCPtr<LButton>& GetUpButton() const { return mUpButton; }
    const RCPtr<LButton>& GetDownButton() const { return mDownButton; }

    // ---- Overrides of the control base ----
    int32_t SetText(const WString& text) override;
    int32_t OnValueChanged() override;
    int32_t SetValueRange(double minimum, double maximum, int32_t taper) override;
    int32_t OnKey(const ConstRCPtr<LKeyParam>& key) override;
    int32_t Initialize() override;
    int32_t OnCreated() override;

protected:
    ~LNumericUpDown() override = default;

private:
    int32_t OnValidating(const RCPtr<LNotificationDistributor>& sender,
                         const RCPtr<LNotification>& notification);
    int32_t OnValidated(const RCPtr<LNotificationDistributor>& sender,
                        const RCPtr<LNotification>& notification);
    int32_t OnStep(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>& notification);
    double RoundToDecimals(double value) const;
    // A normalized position whose value is exactly value where a few units in the last place reach it.
    double NormalizedFor(double value) const;

    RCPtr<LTextBox> mTextBox;
    RCPtr<LButton> mUpButton;
    RCPtr<LButton> mDownButton;
    double mStep = 1.0;
    int32_t mDecimals = 0;
};

} // namespace Orb
