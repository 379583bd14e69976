/*
 * Drives a progress display from the control's normalized value. Initialize finds the overlay and
 * the two labels, loads the localized time words and sets the range 0..100. Each value change
 * resizes the overlay, rewrites the percentage and, while estimating, derives the remaining time
 * from the rate since SetTimeEstimate(true). SetTimeRemaining formats seconds with
 * FormatTimeRemaining and shows the time label, which stays hidden until then.
 */
#include "OrbFramework/Controls/ProgressBar/LProgressBar.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Controls/ControlClass/ControlLibrary.h"
#include "OrbFramework/Globals/FrameworkGlobals.h"

#include <cmath>

namespace Orb
{

LProgressBar::LProgressBar(LControl* parent, const WString& name)
    : LControlClass<LProgressBar, LControl>(parent, name)
{
}

// The words, the value and the range are set even when a child is missing, so the bar still works
// partly while Initialize answers E_FAIL.
int32_t LProgressBar::Initialize()
{
    const int32_t result = LControl::Initialize();
    CreateClassHandler();
    mOverlay = FindChildByName(u"activeOverlay");
    mTimeLabel = DynamicCast<LLabel>(FindChildByName(u"timeRemainingLabel"));
    mPercentLabel = DynamicCast<LLabel>(FindChildByName(u"percentCompleteLabel"));
    if (mTimeLabel)
        mTimeLabel->SetVisible(false);
    mHourWord = GetApplicationString(u"HOURS_SINGULAR");
    mHoursWord = GetApplicationString(u"HOURS_PLURAL");
    mMinuteWord = GetApplicationString(u"MINUTES_SINGULAR");
    mMinutesWord = GetApplicationString(u"MINUTES_PLURAL");
    mSecondWord = GetApplicationString(u"SECONDS_SINGULAR");
    mSecondsWord = GetApplicationString(u"SECONDS_PLURAL");
    mRemainingWord = GetApplicationString(u"REMAINING");
    // Value 0 with range 0..100 makes the first OnValueChanged hide the overlay and show "0".
    LControl::SetNormalizedValue(0.0);
    SetValueRange(0.0, 100.0, 0);
    if (!mOverlay || !mTimeLabel || !mPercentLabel)
        return E_FAIL;
    return result;
}

int32_t LProgressBar::OnCreated()
{
    SetFocusable(true);
    // Applies the initial value once the control exists, since no value change has notified it
    // yet.
    OnValueChanged();
    return S_OK;
}

int32_t LProgressBar::OnValueChanged()
{
    // Keeps the bar alive while label and layout calls run.
    const RCPtr<LControl> hold(this);
    const double value = GetNormalizedValue();
    const double percent = value * 100.0;
    if (mOverlay && mOverlay->GetLayout())
    {
        // The overlay's width is the same share of the bar's width as the value. A bar 300 wide at
        // value 0.25 gives an overlay 75 wide. A width that rounds to 0 hides the overlay instead.
        const double width = std::round(GetWidth() * percent / 100.0);
        if (width > 0.0)
        {
            mOverlay->SetVisible(true);
            PositionSpec position;
            SizeSpec size;
            mOverlay->GetLayout()->GetLayout(0, position, size);
            size.referenceKind = SizeToSelf;
            size.abs = width;
            mOverlay->SetLayout(0, position, size);
        }
        else
        {
            mOverlay->SetVisible(false);
        }
    }
    if (mPercentLabel)
        mPercentLabel->SetText(DoubleToString(percent, 0));
    if (mEstimating)
    {
        const double now = NowSeconds();
        if (value > mLastSampleValue && now > mLastSampleTime)
        {
            // The last sample only moves after more than a second. It gates which updates count: a
            // value must pass it to yield a new estimate.
            if (now - mLastSampleTime > 1.0)
            {
                mLastSampleValue = value;
                mLastSampleTime = now;
            }
            const double elapsed = now - mEstimateStartTime;
            // The rate runs from the estimate's start, not from the last sample. For example,
            // start value 0.2 at 0 s and value 0.4 at 10 s give 0.02 per second. The remaining 0.6
            // then gives 30 seconds.
            const double rate = elapsed > 0.0 ? (value - mEstimateStartValue) / elapsed : 0.0;
            // No progress since the start gives no estimate rather than an endless one.
            if (rate > 0.0)
            {
                const double remaining = std::round((1.0 - value) / rate);
                // Clamps to the int32 maximum so a tiny rate cannot overflow the cast.
                SetTimeRemaining(remaining >= 2147483647.0 ? 2147483647 : int32_t(remaining));
            }
        }
        // Reaching the end stops estimating. A later SetTimeEstimate(true) starts afresh.
        if (value >= 1.0)
            mEstimating = false;
    }
    return S_OK;
}

WString LProgressBar::FormatTimeRemaining(int32_t seconds) const
{
    const WString& space = GetWordSeparator();
    if (seconds <= 0)
        return WString(u"0") + space + mSecondsWord + space + mRemainingWord;
    const int32_t hours = seconds / 3600;
    const int32_t minutes = (seconds % 3600) / 60;
    // The seconds beyond whole minutes. 3605 gives hours 1, minutes 0 and rest 5. The text is "1",
    // the singular hour word, "0", the plural minute word, "5", the plural second word and the
    // remaining word, all joined by the separator.
    const int32_t rest = seconds % 3600 % 60;
    WString text;
    if (hours > 0)
    {
        text += WString::Format(u"%d", hours) + space + (hours == 1 ? mHourWord : mHoursWord) + space;
        // With hours shown, zero minutes are still written out so the seconds are not read as
        // minutes. Without hours, zero minutes are left out.
        if (minutes == 0)
            text += WString(u"0") + space + mMinutesWord + space;
    }
    if (minutes > 0)
        text += WString::Format(u"%d", minutes) + space + (minutes == 1 ? mMinuteWord : mMinutesWord) + space;
    text += WString::Format(u"%d", rest) + space + (rest == 1 ? mSecondWord : mSecondsWord) + space +
            mRemainingWord;
    return text;
}

int32_t LProgressBar::SetTimeRemaining(int32_t seconds)
{
    if (!mTimeLabel)
        return E_FAIL;
    // Holds the label in a local reference for the calls below.
    const RCPtr<LLabel> label = mTimeLabel;
    label->SetVisible(true);
    return label->SetText(FormatTimeRemaining(seconds));
}

int32_t LProgressBar::SetTimeEstimate(bool estimate)
{
    if (estimate == mEstimating)
        return S_OK;
    mEstimating = estimate;
    if (estimate)
    {
        // Both the estimate's start and the first sample begin at the current time and value. Only
        // progress after this point counts toward the rate.
        mEstimateStartTime = mLastSampleTime = NowSeconds();
        mEstimateStartValue = mLastSampleValue = GetNormalizedValue();
    }
    return S_OK;
}

} // namespace Orb
