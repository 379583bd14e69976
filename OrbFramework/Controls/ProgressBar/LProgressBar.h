// The progress display of the library ("Framework.ProgressBar"): its value (range 0..100) is the
// fraction done. It sizes the child "activeOverlay" to that share of its width, shows the percentage in
// "percentCompleteLabel" and, once a time is set or estimated, the time remaining in localized words in
// "timeRemainingLabel". All three children are required, the two texts as labels. It takes no input.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Label/LLabel.h"

namespace Orb
{

class LProgressBar : public LControlClass<LProgressBar, LControl>
{
public:
    LProgressBar(LControl* parent, const WString& name);

    // ---- Own operations ----
    // Shows the time label with the text of the seconds (negative counts as 0); the label's answer.
    virtual int32_t SetTimeRemaining(int32_t seconds);
    // Switching on starts the estimate from now and the current value; the same state again does
    // nothing.
    virtual int32_t SetTimeEstimate(bool estimate);

    bool IsEstimating() const { return mEstimating; }
    // The text of the seconds in the bar's words.
    WString FormatTimeRemaining(int32_t seconds) const;

    // ---- Overrides of the control base ----
    int32_t OnValueChanged() override;
    // The base result; E_FAIL when one of the three children is missing.
    int32_t Initialize() override;
    int32_t OnCreated() override;

protected:
    ~LProgressBar() override = default;

private:
    RCPtr<LControl> mOverlay;
    RCPtr<LLabel> mTimeLabel;
    RCPtr<LLabel> mPercentLabel;
    WString mHourWord;
    WString mHoursWord;
    WString mMinuteWord;
    WString mMinutesWord;
    WString mSecondWord;
    WString mSecondsWord;
    WString mRemainingWord;
    double mEstimateStartTime = 0.0;
    double mEstimateStartValue = 0.0;
    double mLastSampleTime = 0.0;
    double mLastSampleValue = 0.0;
    bool mEstimating = false;
};

} // namespace Orb
