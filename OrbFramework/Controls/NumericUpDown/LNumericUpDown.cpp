/*
 * Makes a numeric field from a text box and two auto-repeating buttons found by name; the value
 * lives in the panel's normalized position. Every write goes through SetFieldValue: it rounds to
 * mDecimals, clamps to the range and picks a position that maps back to the rounded value.
 * OnValueChanged then rewrites the text box from FormatValue. Typed text reaches the value through
 * OnValidating, which first passes the validation on to the owner and then accepts, corrects or
 * replaces the text. Initialize looks up the parts, so the filter and handlers work only after it.
 */
#include "OrbFramework/Controls/NumericUpDown/LNumericUpDown.h"

#include "OrbFramework/Controls/NumericUpDown/DecimalText.h"

#include "OrbFramework/Notification/NotificationId.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orb
{

namespace
{
// Matched as whole words: a key word that differs in any bit goes to the panel's own handling.
constexpr uint32_t kUpKeyWord = 0x20260000u;
constexpr uint32_t kDownKeyWord = 0x20280000u;

LTextValidationParams* ValidationOf(const RCPtr<LNotification>& notification)
{
    return notification ? dynamic_cast<LTextValidationParams*>(notification->GetParameter().Get()) : nullptr;
}
} // namespace

LNumericUpDown::LNumericUpDown(LControl* parent, const WString& name)
    : LControlClass<LNumericUpDown, LPanel>(parent, name)
{
}

double LNumericUpDown::RoundToDecimals(double value) const
{
    // Infinity and NaN pass through unrounded.
    if (!std::isfinite(value))
        return value;
    // Negative decimals count as 0. With 2 decimals, 2.346 becomes round(234.6)/100, which is
    // 2.35.
    const double scale = std::pow(10.0, std::max(0, mDecimals));
    const double rounded = std::round(value * scale) / scale;
    // Turns -0.0 into 0.0, so the field never shows "-0".
    return rounded == 0.0 ? 0.0 : rounded;
}

double LNumericUpDown::GetFieldValue() const
{
    return RoundToDecimals(NormalizedToValue(GetNormalizedValue()));
}

double LNumericUpDown::NormalizedFor(double value) const
{
    // Where no position gives the value exactly, the one just past it (away from zero) does: a value
    // read back and cut toward zero is then still the value shown.
    const bool up = (value >= 0.0) == (GetMaxValue() >= GetMinValue());
    double t = ValueToNormalized(value);
    // At most 64 one-ulp steps. The search stops at an exact match or at the first value beyond
    // it, away from zero, and the result is kept within 0 to 1.
    for (int32_t step = 0; step < 64 && t >= 0.0 && t <= 1.0; ++step)
    {
        const double back = NormalizedToValue(t);
        if (back == value || (value >= 0.0 ? back > value : back < value))
            break;
        t = std::nextafter(t, up ? 2.0 : -1.0);
    }
    return std::clamp(t, 0.0, 1.0);
}

double LNumericUpDown::SetFieldValue(double value)
{
    // Minimum and maximum are ordered first, so a reversed range still clamps.
    const double low = std::min(GetMinValue(), GetMaxValue());
    const double high = std::max(GetMinValue(), GetMaxValue());
    const double rounded = std::clamp(RoundToDecimals(value), low, high);
    SetNormalizedValue(NormalizedFor(rounded));
    // Returns the value as read back from the stored position.
    return GetFieldValue();
}

WString LNumericUpDown::FormatValue() const
{
    if (mDecimals <= 0)
        return WString::Format(u"%0.0f", GetFieldValue());
    // With 2 decimals the format is "%0.2f", so 3.5 shows as "3.50".
    const WString format = WString(u"%0.") + WString::Format(u"%df", mDecimals);
    return WString::Format(format.GetData(), GetFieldValue());
}

void LNumericUpDown::UpdateCharacterFilter()
{
    if (!mTextBox)
        return;
    WString characters(u"0123456789");
    // A decimal point is allowed only with decimals, and a minus sign only when the range reaches
    // below zero.
    if (mDecimals > 0)
        characters += u'.';
    if (GetMinValue() < 0.0)
        characters += u'-';
    mTextBox->SetCharacterFilter(characters, true);
}

int32_t LNumericUpDown::SetText(const WString& text)
{
    // Parsed without the validation checks: "abc" reads as 0, which is then clamped to the range.
    SetFieldValue(ReadDecimalNumber(text));
    return S_OK;
}

int32_t LNumericUpDown::SetValueRange(double minimum, double maximum, int32_t taper)
{
    const int32_t result = LPanel::SetValueRange(minimum, maximum, taper);
    if (result < 0)
        return result;
    UpdateCharacterFilter();
    // After the range changes, the text is rewritten from the stored value.
    if (mTextBox)
        mTextBox->SetText(FormatValue(), true);
    return S_OK;
}

int32_t LNumericUpDown::OnValueChanged()
{
    const RCPtr<LControl> hold(this);
    if (mTextBox)
    {
        mTextBox->SetText(FormatValue(), true);
        // The owner sees the new text validated.
        mTextBox->CanReleaseFocus();
    }
    return LPanel::OnValueChanged();
}

int32_t LNumericUpDown::OnValidating(const RCPtr<LNotificationDistributor>&,
                                     const RCPtr<LNotification>& notification)
{
    const RCPtr<LControl> hold(this);
    LTextValidationParams* params = ValidationOf(notification);
    if (params == nullptr)
        return 1;
    // The owner sees the text first. If it rejects it, the field leaves the text and the value
    // alone.
    DistributeNotification(u"NID_TEXTBOX_VALIDATING", ConstRCPtr<LRefCountedObject>(params));
    if (!params->mValid)
        return 1;
    const WString& t = params->mText;
    const double current = GetFieldValue();
    const double low = GetMinValue();
    const double high = GetMaxValue();
    const int32_t lastMinus = t.ReverseFind(u'-');
    // Malformed means a minus sign anywhere but first, a lone "-", more than one ".", a lone "."
    // or an empty text. For example "1-2" is replaced by the current value's text.
    const bool malformed =
        lastMinus > 0 || t == u"-" || t.Find(u'.') != t.ReverseFind(u'.') || t == u"." || t.IsEmpty();
    const double typed = ReadDecimalNumber(t);
    double v = current;
    if (malformed)
    {
        params->mText = FormatValue();
        params->mValid = true;
    }
    else
    {
        // Held at the shown precision, so a pasted decimal is stored as it will be shown.
        v = RoundToDecimals(typed);
    }
    // For a range of 0 to 10, a typed "15" becomes 10.
    if (v < low)
        v = low;
    else if (v > high)
        v = high;
    if (v != current)
    {
        SetFieldValue(v);
        params->mText = FormatValue();
        params->mValid = true;
    }
    else if (current == low || current == high || v == 0.0 || RoundToDecimals(typed) != typed)
    {
        params->mText = FormatValue();
        params->mValid = true;
    }
    return 1;
}

int32_t LNumericUpDown::OnValidated(const RCPtr<LNotificationDistributor>&,
                                    const RCPtr<LNotification>& notification)
{
    if (LTextValidationParams* params = ValidationOf(notification))
        DistributeNotification(u"NID_TEXTBOX_VALIDATED", ConstRCPtr<LRefCountedObject>(params));
    return 1;
}

int32_t LNumericUpDown::OnStep(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>&)
{
    const RCPtr<LControl> hold(this);
    const LNotificationDistributor* from = sender.Get();
    // Each auto-repeat notification steps once from the shown value. SetFieldValue clamps the
    // result, so at the maximum, up changes nothing.
    if (mUpButton && from == static_cast<LNotificationDistributor*>(mUpButton.Get()))
        SetFieldValue(GetFieldValue() + mStep);
    else if (mDownButton && from == static_cast<LNotificationDistributor*>(mDownButton.Get()))
        SetFieldValue(GetFieldValue() - mStep);
    return 1;
}

int32_t LNumericUpDown::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    // The key becomes a click on the matching button instead of stepping here. The key is consumed
    // even when that button is missing.
    if (key && (key->GetKeyWord() == kUpKeyWord || key->GetKeyWord() == kDownKeyWord))
    {
        const RCPtr<LButton>& button = key->GetKeyWord() == kUpKeyWord ? mUpButton : mDownButton;
        if (button)
            DeliverNotification(RCPtr<LNotificationReceiver>(button.Get()), u"NID_SIMULATE_CLICK", nullptr);
        return S_OK;
    }
    return LPanel::OnKey(key);
}

int32_t LNumericUpDown::Initialize()
{
    const int32_t result = LPanel::Initialize();
    mTextBox = DynamicCast<LTextBox>(FindChildByName(u"textBox"));
    mUpButton = DynamicCast<LButton>(FindChildByName(u"buttonUp"));
    mDownButton = DynamicCast<LButton>(FindChildByName(u"buttonDown"));
    // Auto-repeat keeps a held button sending steps.
    for (LButton* button : {mUpButton.Get(), mDownButton.Get()})
        if (button != nullptr)
            button->SetAutoRepeat(true);
    UpdateCharacterFilter();
    CreateClassHandler();
    if (mTextBox)
    {
        const RCPtr<LNotificationDistributor> box(mTextBox.Get());
        mClassHandler->AddHandler(&LNumericUpDown::OnValidating, box, u"NID_TEXTBOX_VALIDATING");
        mClassHandler->AddHandler(&LNumericUpDown::OnValidated, box, u"NID_TEXTBOX_VALIDATED");
    }
    for (LButton* button : {mUpButton.Get(), mDownButton.Get()})
        if (button != nullptr)
            mClassHandler->AddHandler(&LNumericUpDown::OnStep, RCPtr<LNotificationDistributor>(button),
                                      u"NID_BUTTON_AUTOREPEAT");
    // A skin without one of the three parts makes a field that only holds its value.
    if (result >= 0 && (!mTextBox || !mUpButton || !mDownButton))
        return E_FAIL;
    return result;
}

int32_t LNumericUpDown::OnCreated()
{
    // Focus goes to the buttons, not to the panel itself.
    SetFocusable(false);
    for (LButton* button : {mUpButton.Get(), mDownButton.Get()})
        if (button != nullptr)
            button->SetFocusable(true);
    return LPanel::OnCreated();
}

} // namespace Orb
