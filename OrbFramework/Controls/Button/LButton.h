// The push button of the library ("Framework.Button"): a plain button by default, a toggle with the
// create param "AUTO_VALUE_SET", a radio button with "IS_RADIO". It shows its state through the
// fourteen-look layout (0/1/2 off normal/hover/pressed, +3 focused, 6 off and disabled, +7 on, 13 on
// and disabled), can repeat while held ("NID_BUTTON_AUTOREPEAT": at the press, after 0.3 s, then every
// 0.1 s) and takes a simulated click (Enter, "NID_SIMULATE_CLICK") that shows the pressed look for
// 0.15 s before the click itself happens.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"

namespace Orb
{

class LButton : public LControlClass<LButton, LControl>
{
public:
    LButton(LControl* parent, const WString& name);

    // ---- Own operations ----
    virtual int32_t SetAutoValueSet(bool autoValueSet);
    virtual int32_t SetRadio(bool radio);
    // The value 1.0 or 0.0; whether the button is now on.
    virtual bool SetChecked(bool checked);
    virtual int32_t UpdateLook();
    int32_t SimulateClick();

    bool IsOn() const { return GetNormalizedValue() >= 0.5; }
    bool GetAutoValueSet() const { return mAutoValueSet; }
    bool IsRadio() const { return mRadio; }
    // Set by the controls that own the button (scroll arrows, numeric fields).
    void SetAutoRepeat(bool autoRepeat) { mAutoRepeat = autoRepeat; }
    bool GetAutoRepeat() const { return mAutoRepeat; }
    bool IsRepeating() const { return mRepeating; }
    void SetRepeating(bool repeating) { mRepeating = repeating; }
    // An inert button takes no pointer input and keeps the look its owner sets.
    void SetInert(bool inert) { mInert = inert; }
    bool IsInert() const { return mInert; }
    // While captured and dragging, the pressed look stays when the pointer leaves (a scroll thumb).
    void SetKeepPressedLook(bool keep) { mKeepPressedLook = keep; }
    bool IsClickPending() const { return mClickPending; }

    // ---- Overrides of the control base ----
    int32_t OnValueChanged() override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t SetEnabled(bool enabled) override;
    // The toggle and radio value change, before "NID_LEFT_CLICK" goes out.
    int32_t OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>& param) override;
    bool ContainsPoint(const PointI& point) const override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnTick() override;
    int32_t Initialize() override;
    WString GetToolTipText() const override;

protected:
    ~LButton() override = default;

private:
    int32_t OnSimulateClick(const RCPtr<LNotificationDistributor>& sender,
                            const RCPtr<LNotification>& notification);
    void SendAutoRepeat();
    void CompleteClick();
    void ReleaseIdleUnlessBusy();

    bool mAutoValueSet = false;
    bool mRadio = false;
    bool mAutoRepeat = false;
    bool mInert = false;
    bool mRepeating = false;
    bool mKeepPressedLook = false;
    double mRepeatInterval = 0.1;
    double mRepeatDelay = 0.3;
    double mLastTickTime = 0.0;
    double mTimeToNextRepeat = 0.0;
    double mClickHold = 0.15;
    double mClickStart = 0.0;
    bool mClickPending = false;
};

} // namespace Orb
