/*
 * A value shown as text whose drop-down panel holds a slider. Initialize finds "dropDownPanel",
 * hides it and subscribes to its slider's value changes. A slider drag reaches the control's value
 * through OnSliderValueChange, while SetNormalizedValue and OnValueChanged push the control's
 * value back to the slider and rewrite the text. UpdateLook picks one of seven looks from enabled
 * state, open state, hover and focus, and runs after every conditions change and every show or
 * hide.
 */
#include "OrbFramework/Controls/ComboSlider/LComboSlider.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <algorithm>

namespace Orb
{

LComboSlider::LComboSlider(LControl* parent, const WString& name)
    : LControlClass<LComboSlider, LDropDownControl>(parent, name)
{
}

RCPtr<LControl> LComboSlider::GetSlider() const
{
    // The slider is searched inside the panel, not among the control's own children; the result is
    // null when either is missing.
    return mDropDownPanel ? mDropDownPanel->FindChildByName(u"slider") : nullptr;
}

int32_t LComboSlider::Initialize()
{
    if (LDropDownControl::Initialize() < 0)
        return E_FAIL;
    mDropDownPanel = DynamicCast<LPanel>(FindChildByName(u"dropDownPanel"));
    // A missing panel is not a failure; the control then has no slider and ShowDropDown returns
    // E_FAIL.
    if (!mDropDownPanel)
        return S_OK;
    mDropDownPanel->SetVisible(false);
    CreateClassHandler();
    if (const RCPtr<LControl> slider = GetSlider())
        mClassHandler->AddHandler(&LComboSlider::OnSliderValueChange,
                                  RCPtr<LNotificationDistributor>(slider.Get()), u"NID_VALUE_CHANGE");
    return S_OK;
}

int32_t LComboSlider::OnSliderValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (const RCPtr<LControl> slider = GetSlider())
        LControl::SetNormalizedValue(slider->GetNormalizedValue());
    return 1;
}

double LComboSlider::SetNormalizedValue(double t)
{
    const RCPtr<LControl> hold(this);
    if (const RCPtr<LControl> slider = GetSlider())
        slider->SetNormalizedValue(t);
    return LControl::SetNormalizedValue(t);
}

int32_t LComboSlider::OnValueChanged()
{
    const RCPtr<LControl> hold(this);
    if (const RCPtr<LControl> slider = GetSlider())
        slider->SetNormalizedValue(GetNormalizedValue());
    // With 0 decimals the format is "%0.0f"; with 2 it is "%0." plus "2f", that is "%0.2f", so
    // 3.14159 shows "3.14".
    const WString format =
        mDecimals == 0 ? WString(u"%0.0f") : WString(u"%0.") + WString::Format(u"%df", mDecimals);
    SetText(WString::Format(format.GetData(), NormalizedToValue(GetNormalizedValue())));
    return S_OK;
}

bool LComboSlider::IsDropDownOpen()
{
    return mDropDownPanel && mDropDownPanel->IsVisible() && mDropDownPanel->GetWidth() > 0.0 &&
           mDropDownPanel->GetHeight() > 0.0;
}

int32_t LComboSlider::ShowDropDown(bool show)
{
    if (!mDropDownPanel)
        return E_FAIL;
    const RCPtr<LControl> hold(this);
    if (show && mDropDownPanel->GetLayout())
    {
        const RCPtr<LControlDescriptor>& descriptor = mDropDownPanel->GetDescriptor();
        // The skin descriptor's position is preferred over the current layout, so a clamp from an
        // earlier open does not pile up.
        double x = descriptor && descriptor->GetLayout() ? descriptor->GetLayout()->Position(0).abs
                                                         : mDropDownPanel->GetLayout()->Position(0).abs;
        const RCPtr<LControl> root = GetRootControl();
        PointD point(x, 0.0);
        root->ConvertPointFrom(this, point);
        const double width = mDropDownPanel->GetWidth();
        // For example, a root width of 800, a panel width of 200 and point.x 700 give 600,
        // converted back to control coordinates. A panel wider than the root is pinned at 0. When
        // it fits, x stays in control coordinates unchanged.
        if (point.x + width > root->GetWidth())
        {
            point.x = std::max(0.0, root->GetWidth() - width);
            ConvertPointFrom(root.Get(), point);
            x = point.x;
        }
        PositionSpec position;
        SizeSpec size;
        mDropDownPanel->GetLayout()->GetLayout(0, position, size);
        if (position.abs != x)
        {
            position.abs = x;
            mDropDownPanel->SetLayout(0, position, size);
        }
    }
    mDropDownPanel->SetVisible(show);
    UpdateLook();
    return S_OK;
}

int32_t LComboSlider::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> hold(this);
    // The base runs first so the hover state is current when the look is chosen.
    const int32_t result = LDropDownControl::OnConditionsChanged(conditions);
    UpdateLook();
    return result;
}

void LComboSlider::UpdateLook()
{
    int32_t look;
    const bool focused = HasFocus() || ContainsFocus();
    // Looks by case: 6 disabled; 5 or 4 open, with or without hover; 3 or 2 hovered, with or
    // without focus; 1 or 0 at rest, with or without focus. Enabled, closed, hovered and focused
    // gives 3.
    if (!IsEnabledInChain(true))
        look = 6;
    else if (IsDropDownOpen())
        look = mHover ? 5 : 4;
    else if (mHover)
        look = focused ? 3 : 2;
    else
        look = focused ? 1 : 0;
    ShowLook(look);
}

} // namespace Orb
