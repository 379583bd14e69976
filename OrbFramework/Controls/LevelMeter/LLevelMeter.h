// The level meter of the library ("Framework.LevelMeter"): a bar ("activeOverlay") sized along the
// meter's long axis by the level, a peak mark ("peakLo") that slides from where the skin placed it
// towards where the skin placed "peakHi", and a clip light ("clipButton") lit by a new clip counter,
// optionally latched until the user clicks it ("NID_CLIPLIGHT_UNLATCHED"). The overlay and the clip
// light are required. In a vertical meter the overlay covers the part above the level.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"

namespace Orb
{

class LLevelMeter : public LControlClass<LLevelMeter, LControl>
{
public:
    LLevelMeter(LControl* parent, const WString& name);

    // ---- Own operations ----
    // SetLevels with the stored clip counter: no new clip.
    virtual int32_t SetLevel(double level, double peak);
    // 0.
    virtual int32_t SetLevels(double level, double peak, int32_t clipCounter);
    // 0, or E_FAIL without a clip light. Either way the light goes off.
    virtual int32_t SetClipLatching(bool latching);
    virtual bool IsClipped() const;
    virtual int32_t GetClipCount() const { return mClipCounter; }
    virtual void SetClipCount(int32_t counter) { mClipCounter = counter; }

    bool IsVertical() const { return mVertical != 0; }
    bool IsClipLatching() const { return mClipLatching; }
    const RCPtr<LControl>& GetPeakMark() const { return mPeakMark; }

    // ---- Overrides of the control base ----
    int32_t OnValueChanged() override;
    // E_FAIL when "activeOverlay" or "clipButton" is missing.
    int32_t Initialize() override;
    int32_t OnCreated() override;

protected:
    ~LLevelMeter() override = default;

private:
    int32_t OnClipButtonClicked(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification);

    int32_t mClipCounter = 0;
    bool mClipLatching = false;
    PointD mPeakLowPosition;
    PointD mPeakHighPosition;
    // The skin's own position Abs of the peak mark on the meter's axis: peak 0 sits there.
    double mPeakLowLayoutAbs = 0.0;
    RCPtr<LControl> mPeakMark;
    RCPtr<LControl> mActiveOverlay;
    RCPtr<LControl> mClipButton;
    bool mUpdating = false;
    int32_t mVertical = 0;
};

} // namespace Orb
