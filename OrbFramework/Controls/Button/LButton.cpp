/*
 * Drives the button from its normalized value: 0.5 or more means on. Most state changes end in
 * UpdateLook, which picks one look from the layout. Clicks arrive through OnLeftClickHook (the
 * toggle and radio value), OnKeyHook (Enter) and the NID_SIMULATE_CLICK handler. A simulated click
 * shows the pressed look first, and OnTick completes it once mClickHold seconds have passed.
 * Auto-repeat runs from the left press in OnConditionsChanged until capture falls, with OnTick
 * counting down mTimeToNextRepeat. Both timers share one idle request, so each RequestIdle and
 * ReleaseIdle first checks whether the other timer still needs it.
 */
#include "OrbFramework/Controls/Button/LButton.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"

namespace Orb
{

namespace
{
// Enter with no modifier, pressed.
constexpr uint32_t kEnterKeyWord = 0x200D0000u;

// Returns whether the param exists at all. When it exists, value becomes true only for a
// case-insensitive "true"; any other text sets it false.
bool ReadTrueParam(const LControlDescriptor* descriptor, const char16_t* id, bool& value)
{
    if (descriptor == nullptr || !descriptor->GetCreateParams())
        return false;
    WString text;
    if (!descriptor->GetCreateParams()->GetString(id, text))
        return false;
    value = text.ToLower() == WString(u"true");
    return true;
}
} // namespace

LButton::LButton(LControl* parent, const WString& name) : LControlClass<LButton, LControl>(parent, name) {}

int32_t LButton::SetAutoValueSet(bool autoValueSet)
{
    mAutoValueSet = autoValueSet;
    return S_OK;
}

int32_t LButton::SetRadio(bool radio)
{
    mRadio = radio;
    return S_OK;
}

bool LButton::SetChecked(bool checked)
{
    // The result is judged by the same 0.5 threshold that IsOn uses.
    return SetNormalizedValue(checked ? 1.0 : 0.0) >= 0.5;
}

int32_t LButton::UpdateLook()
{
    // An inert button keeps whatever look its owner set. A pending simulated click keeps its
    // pressed look until CompleteClick clears the flag.
    if (mInert || mClickPending)
        return S_OK;
    const bool on = IsOn();
    if (!IsEnabledInChain(true))
    {
        // Disabled buttons show look 6 when off or 13 when on, with no hover, press or focus
        // variants.
        ShowLook(on ? 13 : 6);
        return S_OK;
    }
    int32_t base = 0;
    // The pressed look (2) needs capture, mDrag[0] set, and either hover or mKeepPressedLook;
    // captured but outside shows hover (1). For example, on, hovered, focused and not pressed
    // gives 1 + 7 + 3 = 11.
    if (mCapture && mDrag[0])
        base = (mHover || mKeepPressedLook) ? 2 : 1;
    else if (mHover && !mCapture)
        base = 1;
    ShowLook(base + (on ? 7 : 0) + (HasFocus() ? 3 : 0));
    return S_OK;
}

int32_t LButton::OnValueChanged()
{
    if (mRadio && IsOn())
    {
        // Siblings switch off first, so their value notifications precede this button's own.
        if (LControl* parent = GetParent())
        {
            ChildControlList& siblings = parent->GetChildren();
            // The loop walks backwards and rechecks the count at each step, because a sibling's
            // value notification may change the child list during the loop.
            for (uint32_t i = siblings.GetCount(); i-- > 0;)
            {
                if (i >= siblings.GetCount())
                    continue;
                const RCPtr<LControl> sibling = siblings.GetAt(i);
                LButton* other = dynamic_cast<LButton*>(sibling.Get());
                // Only other radio buttons are cleared; plain buttons and this one keep their
                // values.
                if (other != nullptr && other != this && other->IsRadio())
                    other->SetNormalizedValue(0.0);
            }
        }
    }
    UpdateLook();
    return S_OK;
}

int32_t LButton::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const uint32_t previous = conditions ? conditions->GetPrevious() : 0;
    const uint32_t current = conditions ? conditions->GetCurrent() : 0;
    const auto risen = [&](uint32_t bit) { return (current & bit) != 0 && (previous & bit) == 0; };
    const auto fallen = [&](uint32_t bit) { return (current & bit) == 0 && (previous & bit) != 0; };
    if (mAutoRepeat && risen(kConditionHoverOrForced))
    {
        // The countdown resumes without the time spent outside.
        mLastTickTime = NowSeconds();
    }
    else if (risen(kConditionPressedLeft))
    {
        // The first repeat notification goes out at the press itself. The next comes after
        // mRepeatDelay, then one every mRepeatInterval from OnTick.
        if (mAutoRepeat && IsEnabledInChain(true) && !mRepeating)
        {
            // One idle request serves a pending simulated click and a repeat run together.
            if (!mClickPending)
                RequestIdle();
            mRepeating = true;
            mLastTickTime = NowSeconds();
            mTimeToNextRepeat = mRepeatDelay;
            SendAutoRepeat();
        }
    }
    else if (fallen(kConditionCapture))
    {
        // Repeating ends when capture is lost, not when the left button is released. The idle
        // request stays while a simulated click still needs it.
        if (mAutoRepeat && mRepeating)
        {
            mRepeating = false;
            if (!mClickPending)
                ReleaseIdle();
        }
    }
    UpdateLook();
    return LControl::OnConditionsChanged(conditions);
}

int32_t LButton::SetEnabled(bool enabled)
{
    const int32_t result = LControl::SetEnabled(enabled);
    UpdateLook();
    return result;
}

int32_t LButton::OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>& param)
{
    // A toggle flips between 0 and 1. A radio button always sets 1, so clicking one that is
    // already on leaves it on.
    if (mAutoValueSet)
        SetNormalizedValue((!mRadio && IsOn()) ? 0.0 : 1.0);
    return LControl::OnLeftClickHook(param);
}

bool LButton::ContainsPoint(const PointI& point) const
{
    // Inert buttons drop out of hit testing, so pointer input passes them by.
    return !mInert && LControl::ContainsPoint(point);
}

int32_t LButton::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    // Returns 0 after handling Enter and 1 for every other key.
    if (key && key->GetKeyWord() == kEnterKeyWord)
    {
        SimulateClick();
        return 0;
    }
    return 1;
}

int32_t LButton::SimulateClick()
{
    // Keeps the button alive through OnLeftClick, whose handlers might release it.
    const RCPtr<LControl> hold(this);
    if (mClickPending)
    {
        // A second click while the first still shows: the first happens now.
        if (mAutoRepeat)
            SendAutoRepeat();
        const RCPtr<IRootWindowServices> root = GetRootWindow();
        OnLeftClick(LMouseButtonParam::Create(1, PointI(0, 0), 0, 0, root ? root->GetMouseButtons() : 0));
    }
    else if (!mRepeating)
    {
        // Starts the idle ticks that let OnTick complete the click; a repeat run already holds
        // them.
        RequestIdle();
    }
    mClickPending = true;
    SetFocus(true);
    mClickStart = NowSeconds();
    // Shows the pressed look, 9 when on and 2 when off, with no focus offset. UpdateLook leaves it
    // in place until CompleteClick.
    ShowLook(IsOn() ? 9 : 2);
    InvalidateLocal(RectD(0, 0, GetWidth(), GetHeight()), false);
    return S_OK;
}

void LButton::CompleteClick()
{
    // The flag is cleared before UpdateLook, so the real look returns, and before OnLeftClick, so
    // a handler that simulates another click starts a fresh one.
    mClickPending = false;
    mClickStart = 0.0;
    ReleaseIdleUnlessBusy();
    UpdateLook();
    if (mAutoRepeat)
        SendAutoRepeat();
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    OnLeftClick(LMouseButtonParam::Create(1, PointI(0, 0), 0, 0, root ? root->GetMouseButtons() : 0));
}

void LButton::ReleaseIdleUnlessBusy()
{
    if (!mRepeating)
        ReleaseIdle();
}

int32_t LButton::OnTick()
{
    // Holds itself because CompleteClick and the repeat notification run handlers that could drop
    // the last outside reference.
    const RCPtr<LControl> hold(this);
    const double now = NowSeconds();
    if (mClickPending && now - mClickStart >= mClickHold)
        CompleteClick();
    if (mRepeating && mHover && IsEnabledInChain(true))
    {
        // Elapsed time is taken off the remaining time. The interval restarts only once it reaches
        // zero, so one late tick sends a single notification, however late it is.
        mTimeToNextRepeat -= now - mLastTickTime;
        mLastTickTime = now;
        if (mTimeToNextRepeat <= 0.0)
        {
            mTimeToNextRepeat = mRepeatInterval;
            SendAutoRepeat();
        }
    }
    return LControl::OnTick();
}

void LButton::SendAutoRepeat()
{
    DistributeNotification(u"NID_BUTTON_AUTOREPEAT");
}

int32_t LButton::OnSimulateClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // A disabled button ignores the request; 1 is returned either way.
    if (IsEnabledInChain(true))
        SimulateClick();
    return 1;
}

int32_t LButton::Initialize()
{
    const int32_t result = LControl::Initialize();
    // A failing base returns its error before any handler is added or any param read.
    if (result < 0)
        return result;
    CreateClassHandler();
    AddRequiredDirectHandler(&LButton::OnSimulateClick, u"NID_SIMULATE_CLICK", ORB_THROW_SITE);
    bool value = false;
    if (ReadTrueParam(GetDescriptor().Get(), u"AUTO_VALUE_SET", value))
        SetAutoValueSet(value);
    if (ReadTrueParam(GetDescriptor().Get(), u"IS_RADIO", value))
        SetRadio(value);
    UpdateLook();
    return S_OK;
}

WString LButton::GetToolTipText() const
{
    // Truncated text appears in full as the tip; otherwise the base's tip is used.
    if (!GetText().IsEmpty() && IsTextTruncated())
        return GetText();
    return LControl::GetToolTipText();
}

} // namespace Orb
