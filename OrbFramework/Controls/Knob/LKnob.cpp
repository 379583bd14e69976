/*
 * A film-strip knob whose value is set by a linear or radial left drag, the wheel and the arrow
 * keys. Initialize reads the skin's gesture settings and picks the gesture, and OnCreated counts
 * the frames, finds the overlays, fixes the linear range and the centre. While a drag runs,
 * outside writes through SetNormalizedValue are parked in mPendingValue and applied when the drag
 * condition falls. The gestures write through the base setter directly, and OnValueChanged maps
 * the value to a frame.
 */
#include "OrbFramework/Controls/Knob/LKnob.h"

#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/objectbase/LHolder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orb
{

namespace
{
constexpr uint32_t kVirtualKeyControl = 0x11;
constexpr uint32_t kVirtualKeyLeft = 0x25;
constexpr uint32_t kVirtualKeyUp = 0x26;
constexpr uint32_t kVirtualKeyRight = 0x27;
constexpr uint32_t kVirtualKeyDown = 0x28;
constexpr uint32_t kModifierBits = 0x0F000000u;
constexpr double kDefaultFineAdjust = 0.25;
// A full range below two pixels would leave no step to quantize to.
constexpr int32_t kSmallestFullRange = 2;

// False without a descriptor, without create params or without the entry; text is only meaningful
// when true.
bool ReadParam(const LControlDescriptor* descriptor, const char16_t* id, WString& text)
{
    return descriptor != nullptr && descriptor->GetCreateParams() &&
           descriptor->GetCreateParams()->GetString(id, text);
}

void SendCapture(LControl& knob, bool captured)
{
    // The capture flag travels boxed in an LHolder<bool> as the notification's parameter.
    const RCPtr<LHolder<bool>> holder = LHolder<bool>::Create();
    holder->Value() = captured;
    knob.DistributeNotification(u"NID_VALUE_CHANGE_CAPTURE", ConstRCPtr<LRefCountedObject>(holder.Get()));
}
} // namespace

LKnob::LKnob(LControl* parent, const WString& name) : LControl(parent, name) {}

double LKnob::NormalizeAngle(double degrees)
{
    // Example: -30 gives fmod -30, then 330; 725 gives 5.
    if (!std::isfinite(degrees))
        return 0.0;
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0)
        a += 360.0;
    // A tiny negative angle plus 360 rounds to 360 itself; -0 becomes 0.
    return a >= 360.0 ? 0.0 : a + 0.0;
}

int32_t LKnob::Initialize()
{
    const int32_t result = LControl::Initialize();
    if (result < 0)
        return result;
    const LControlDescriptor* descriptor = GetDescriptor().Get();
    WString text;
    if (ReadParam(descriptor, u"LINEAR_GESTURE_FULL_RANGE", text))
        mLinearFullRange = text.ToInt();
    if (ReadParam(descriptor, u"RADIAL_GESTURE_START_ANGLE", text))
        mStartAngle = text.ToFloat();
    if (ReadParam(descriptor, u"RADIAL_GESTURE_END_ANGLE", text))
        mEndAngle = text.ToFloat();
    if (ReadParam(descriptor, u"FINE_ADJUST_MULTIPLIER", text))
        mFineAdjustMultiplier = text.ToFloat();
    // Chosen from the raw angles, before normalising: start 360 and end 0 still select the radial
    // gesture although both become 0.
    mGestureMode = (mStartAngle != 0.0 || mEndAngle != 0.0) ? 1 : 0;
    mStartAngle = NormalizeAngle(mStartAngle);
    mEndAngle = NormalizeAngle(mEndAngle);
    // Zero, negative or endless multipliers would stall or reverse the fine gesture, and one so small
    // that the fine steps over the widest range would be endless turns the value into NaN.
    if (!std::isfinite(mFineAdjustMultiplier) || mFineAdjustMultiplier <= 0.0 ||
        !std::isfinite(double(INT32_MAX) / mFineAdjustMultiplier))
        mFineAdjustMultiplier = kDefaultFineAdjust;
    // A negative range counts as none, and is computed from the frames.
    if (mLinearFullRange < 0)
        mLinearFullRange = 0;
    SetValueRange(0.0, 127.0, 0);
    return result;
}

int32_t LKnob::OnCreated()
{
    mFrameCount = 0;
    // Frames are the looks from index 0 up to the first null entry; with looks 0..63 set and 64
    // null, the count is 64.
    while (uint32_t(mFrameCount) < GetLooks().GetCount() && GetLooks().GetAt(uint32_t(mFrameCount)))
        ++mFrameCount;
    const auto lookExists = [this](int32_t index)
    { return uint32_t(index) < GetLooks().GetCount() && GetLooks().GetAt(uint32_t(index)); };
    // The entry after the frames is skipped: with 64 frames the focus overlay is look 65 and the
    // disabled overlay look 66.
    mFocusOverlayLook = lookExists(mFrameCount + 1) ? mFrameCount + 1 : -1;
    mDisabledOverlayLook = lookExists(mFrameCount + 2) ? mFrameCount + 2 : -1;
    // Overlays are laid on at creation when the state already holds; later changes come through
    // OnConditionsChanged.
    if (mFocusOverlayLook >= 0 && HasFocus())
        ApplyOverlay(mFocusOverlayLook, true);
    if (mDisabledOverlayLook >= 0 && !IsEnabledInChain(true))
        ApplyOverlay(mDisabledOverlayLook, true);
    if (mGestureMode == 0 && mLinearFullRange == 0)
    {
        // Without frames there is nothing to divide the 128 steps among: one pixel per step.
        mLinearFullRange =
            mFrameCount > 0 ? mFrameCount * int32_t(std::round(128.0 / double(mFrameCount))) : 128;
    }
    if (mLinearFullRange > 0 && mLinearFullRange < kSmallestFullRange)
        mLinearFullRange = kSmallestFullRange;
    if (const RCPtr<LLook> look = GetLook(-1))
    {
        // The look's rectangle starts at the control's origin.
        const PointI size = look->GetSize();
        mCentre = PointI(int32_t(size.x * 0.5), int32_t(size.y * 0.5));
    }
    else
    {
        mCentre = PointI(int32_t(GetWidth() * 0.5), int32_t(GetHeight() * 0.5));
    }
    OnValueChanged();
    return S_OK;
}

void LKnob::ApplyOverlay(int32_t overlayLook, bool on)
{
    RCPtr<LBitmap> bitmap;
    if (on)
    {
        // Prefers the look's image part over its client part; when off, or when neither exists,
        // the null bitmap clears every frame.
        if (const RCPtr<LLook> overlay = GetLook(overlayLook))
        {
            if (overlay->GetImagePart())
                bitmap = overlay->GetImagePart()->GetBitmap();
            else if (overlay->GetClientPart())
                bitmap = overlay->GetClientPart()->GetBitmap();
        }
    }
    for (int32_t i = 0; i < mFrameCount; ++i)
        SetLookImage(bitmap, 0, i, false);
}

double LKnob::SetNormalizedValue(double t)
{
    // During a left drag the value is parked and the current one returned, so the gesture is not
    // overridden; the drag's end applies it.
    if (mDrag[0])
    {
        mPendingValue = t;
        return GetNormalizedValue();
    }
    return LControl::SetNormalizedValue(t);
}

int32_t LKnob::OnValueChanged()
{
    // 64 frames and value 0.5 give round(63 * 0.5) = 32, so look 32 is shown.
    if (mFrameCount > 0)
        ShowLook(int32_t(std::round(double(mFrameCount - 1) * GetNormalizedValue())));
    return S_OK;
}

int32_t LKnob::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const uint32_t previous = conditions ? conditions->GetPrevious() : 0;
    const uint32_t current = conditions ? conditions->GetCurrent() : 0;
    const auto risen = [&](uint32_t bit) { return (current & bit) != 0 && (previous & bit) == 0; };
    const auto fallen = [&](uint32_t bit) { return (current & bit) == 0 && (previous & bit) != 0; };
    const RCPtr<LControl> hold(this);
    if (risen(kConditionDragLeft))
    {
        // The press point made relative to the origin of mRect; it seeds both history points so
        // the first move has no stale delta.
        const PointI press(int32_t(mPressPoint.x - mRect.x), int32_t(mPressPoint.y - mRect.y));
        mLastPoint = mPointBeforeLast = press;
        // The radial gesture sets the value at the press itself; the linear one waits for
        // movement.
        if (mGestureMode == 1)
            SetValueFromAngle(press);
        // -1 marks no parked value; any outside write before the drag ends replaces it.
        mPendingValue = -1.0;
        SendCapture(*this, true);
    }
    else if (fallen(kConditionDragLeft))
    {
        // Applied through the base setter, since the override would park it again while the drag
        // flag is still set.
        if (mPendingValue >= 0.0 && mPendingValue <= 1.0)
            LControl::SetNormalizedValue(mPendingValue);
        mPendingValue = -1.0;
        SendCapture(*this, false);
    }
    // Losing the focus while an arrow key is down ends the key's gesture with a key-up
    // notification that carries no key.
    if (fallen(kConditionHasFocus) && mArrowKeyHeld)
    {
        mArrowKeyHeld = false;
        DistributeNotification(u"NID_VALUE_CHANGE_KEY_UP");
    }
    if (mFocusOverlayLook >= 0 && (risen(kConditionHasFocus) || fallen(kConditionHasFocus)))
        ApplyOverlay(mFocusOverlayLook, risen(kConditionHasFocus));
    if (mDisabledOverlayLook >= 0 && (risen(kConditionEnabled) || fallen(kConditionEnabled)))
        ApplyOverlay(mDisabledOverlayLook, fallen(kConditionEnabled));
    return LControl::OnConditionsChanged(conditions);
}

int32_t LKnob::OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    // Without a left drag, moves only reach the base.
    if (!param || !mDrag[0])
        return LControl::OnMouseMoveHook(param);
    const PointI point(param->GetX(), param->GetY());
    if (mGestureMode == 1)
        SetValueFromAngle(point);
    else
        LinearMove(point);
    return LControl::OnMouseMoveHook(param);
}

void LKnob::LinearMove(const PointI& point)
{
    const bool fine = IsFineAdjustHeld();
    double dx = double(int64_t(point.x) - mLastPoint.x);
    double dy = double(int64_t(point.y) - mLastPoint.y);
    const double ddx = double(int64_t(point.x) - mPointBeforeLast.x);
    const double ddy = double(int64_t(point.y) - mPointBeforeLast.y);
    // A diagonal move counts on the axis that leads the recent motion.
    const double s = ddx - ddy;
    if (dx > 0.0 && dy > 0.0)
    {
        // When x and y move with the same sign, one of them is dropped by the sign of the two-step
        // difference ddx - ddy, so a diagonal stroke does not add both axes.
        if (s > 0.0 && dy > dx)
            dy = 0.0;
        else if (s < 0.0 && dx > dy)
            dx = 0.0;
    }
    else if (dx < 0.0 && dy < 0.0)
    {
        if (s > 0.0 && dy > dx)
            dx = 0.0;
        else if (s < 0.0 && dx > dy)
            dy = 0.0;
    }
    const double range = double(std::max(mLinearFullRange, kSmallestFullRange));
    // Right or a larger y moves the value up by pixels over range - 1: with range 128, dx = 3 and
    // dy = 0 give 3/127.
    double delta = (dx - dy) / (range - 1.0);
    if (fine)
        delta *= mFineAdjustMultiplier;
    const double u = std::clamp(GetNormalizedValue() + delta, 0.0, 1.0);
    // The result is snapped to q steps: range 128 gives 127 steps, with Ctrl and multiplier 0.25
    // it gives 128 / 0.25 - 1 = 511 finer steps; max keeps q at 1 or above.
    const double q = std::max(1.0, fine ? range / mFineAdjustMultiplier - 1.0 : range - 1.0);
    LControl::SetNormalizedValue(std::round(q * u) / q);
    // The history shifts only after a move was applied.
    mPointBeforeLast = mLastPoint;
    mLastPoint = point;
}

bool LKnob::IsFineAdjustHeld() const
{
    bool down = false;
    bool toggled = false;
    if (IFrameworkApp* app = App())
        app->GetKeyState(int32_t(kVirtualKeyControl), down, toggled);
    return down;
}

int32_t LKnob::SetValueFromAngle(const PointI& point)
{
    const double vx = double(point.x) - mCentre.x;
    const double vy = double(point.y) - mCentre.y;
    // At the centre there is no angle, so the value stays and 1 is returned.
    if (vx == 0.0 && vy == 0.0)
        return 1;
    // Angle 0 points from the centre towards smaller y and grows towards larger x: offset (0, -10)
    // gives 0, (10, 0) gives 90.
    const double a = NormalizeAngle((std::atan2(vy, vx) + std::numbers::pi / 2.0) * 180.0 / std::numbers::pi);
    const double s = mStartAngle;
    // The end is unwrapped past the start so the arc runs upwards: start 225 and end 135 give e =
    // 495.
    const double e = mEndAngle <= s ? mEndAngle + 360.0 : mEndAngle;
    const double turned = a <= s ? a + 360.0 : a;
    double value;
    // Outside the arc the value snaps to the nearer end: with start 225 and end 135 the gap's
    // middle is 540, so 200 degrees (turned 560) gives 0 and 170 (turned 530) gives 1; inside, 90
    // degrees (turned 450) gives 225/270.
    if (turned < s || turned > e)
        value = turned > e + (s + 360.0 - e) * 0.5 ? 0.0 : 1.0;
    else
        value = (turned - s) / (e - s);
    LControl::SetNormalizedValue(value);
    return S_OK;
}

void LKnob::StepValue(double steps)
{
    // Steps are in value units (0..127), and the override is used, so a step during a drag is
    // parked.
    SetNormalizedValue(ValueToNormalized(GetValue() + steps));
}

int32_t LKnob::OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    if (!param)
        return 1;
    // Direction 1 steps up by one, any other direction steps down.
    StepValue(param->GetDirection() == 1 ? 1.0 : -1.0);
    return 0;
}

int32_t LKnob::OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    if (!param)
        return 1;
    // Direction 3 steps up by one, any other direction steps down.
    StepValue(param->GetDirection() == 3 ? 1.0 : -1.0);
    return 0;
}

int32_t LKnob::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return 1;
    const uint32_t word = key->GetKeyWord();
    const uint32_t virtualKey = GetVirtualKeyOf(word);
    const bool arrow = virtualKey == kVirtualKeyLeft || virtualKey == kVirtualKeyUp ||
                       virtualKey == kVirtualKeyRight || virtualKey == kVirtualKeyDown;
    // Keys other than the arrows, or with any modifier bit or the top bit set, return 1 and are
    // left alone.
    if (!arrow || (word & (kModifierBits | 0x80000000u)) != 0)
        return 1;
    const RCPtr<LControl> hold(this);
    // A release ends the key gesture; the key-down notification goes out only on the first press,
    // so held-key repeats just step.
    if ((word & kKeyPressedBit) == 0)
    {
        mArrowKeyHeld = false;
        DistributeNotification(u"NID_VALUE_CHANGE_KEY_UP", ConstRCPtr<LRefCountedObject>(key.Get()));
        return 0;
    }
    if (!mArrowKeyHeld)
    {
        mArrowKeyHeld = true;
        DistributeNotification(u"NID_VALUE_CHANGE_KEY_DOWN", ConstRCPtr<LRefCountedObject>(key.Get()));
    }
    // Right and up add one, left and down take one away.
    StepValue(virtualKey == kVirtualKeyRight || virtualKey == kVirtualKeyUp ? 1.0 : -1.0);
    return 0;
}

} // namespace Orb
