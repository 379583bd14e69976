// The linear slider of the library ("Framework.Slider"). Two hidden marker children, "thumbStart" and
// "thumbEnd", mark the ends of the track; the slider makes a "thumb" button like the start marker and
// moves it along the straight line between them. The value (range 0..127 at first) follows a thumb
// drag, a click or hold on the track (a tenth of the range per step toward the pointer), the wheel and
// the arrow keys. Drags are announced with "NID_VALUE_CHANGE_CAPTURE" (true, then false) and arrow
// presses with "NID_VALUE_CHANGE_KEY_DOWN" and "NID_VALUE_CHANGE_KEY_UP", so that an owner can group the
// changes in between. A track of no length (markers in one place) moves by keys and wheel only; a skin
// without both markers fails Initialize with E_FAIL (the slider then moves by keys and wheel only).
#pragma once

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"

namespace Orb
{

class LSlider : public LControlClass<LSlider, LPanel>
{
public:
    LSlider(LControl* parent, const WString& name);

    int32_t PositionThumb();
    const RCPtr<LButton>& GetThumb() const { return mThumb; }
    bool IsDragging() const { return mDragging; }
    bool IsTrackHeld() const { return mTrackHeld; }
    bool IsArrowKeyHeld() const { return mArrowKeyHeld; }
    double GetPendingValue() const { return mPendingValue; }
    const PointI& GetMarkerAnchor() const { return mMarkerAnchor; }
    // One step of the click step toward a point in the slider's coordinates.
    void StepToward(const PointI& point);

    // ---- Overrides of the control base ----
    double SetNormalizedValue(double t) override;
    int32_t OnEndResize() override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnKey(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnTick() override;
    int32_t Initialize() override;
    int32_t AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor) override;
    int32_t OnCreated() override;

protected:
    ~LSlider() override = default;

private:
    int32_t OnThumbDrag(const RCPtr<LNotificationDistributor>& sender,
                        const RCPtr<LNotification>& notification);
    int32_t OnThumbMove(const RCPtr<LNotificationDistributor>& sender,
                        const RCPtr<LNotification>& notification);
    int32_t OnThumbClick(const RCPtr<LNotificationDistributor>& sender,
                         const RCPtr<LNotification>& notification);
    // 0 when the key was an arrow key (press or release) and used here, else 1.
    int32_t HandleArrowKey(const ConstRCPtr<LKeyParam>& key);
    void StepValue(double delta);
    void SendCapture(bool capturing);
    void ShowFocusLook();
    bool HasTrack() const;
    PointI StartPosition() const;
    PointI EndPosition() const;
    PointI ThumbPosition() const;
    void MoveThumbTo(const PointI& position);
    void TakeValueFromThumb();
    RCPtr<LControlDescriptor> MakeThumbDescriptor() const;

    RCPtr<LButton> mThumb;
    RCPtr<LControl> mStart;
    RCPtr<LControl> mEnd;
    bool mDragging = false;
    PointI mGrabOffset;
    double mClickStep = 0.1;
    bool mTrackHeld = false;
    double mLastRepeatTick = 0.0;
    double mTimeToNextRepeat = 0.0;
    double mPendingValue = -1.0;
    bool mArrowKeyHeld = false;
    PointI mMarkerAnchor;
};

} // namespace Orb
