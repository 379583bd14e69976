// The rotary knob of the library ("Framework.Knob"): its value (0..127) is shown as one frame of a film
// strip, one look per frame. A left drag turns it, either linearly (right or up increases, Ctrl for
// fine steps) or radially (the pointer's angle around the centre sets the value between a start and
// an end angle); the wheel and the arrow keys step it by one. Values set from outside during a drag
// wait until the drag ends. Looks: frames 0..F-1, an empty entry, then an optional focus overlay and an
// optional disabled overlay whose images are laid over every frame while the state holds.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"

namespace Orb
{

class LKnob : public LControl
{
public:
    LKnob(LControl* parent, const WString& name);

    // Degrees brought into 0 <= a < 360; a value that is not finite counts as 0.
    static double NormalizeAngle(double degrees);
    // The radial gesture: the value from the point's angle around the centre (knob coordinates).
    int32_t SetValueFromAngle(const PointI& point);

    int32_t GetGestureMode() const { return mGestureMode; }
    int32_t GetLinearFullRange() const { return mLinearFullRange; }
    double GetStartAngle() const { return mStartAngle; }
    double GetEndAngle() const { return mEndAngle; }
    double GetFineAdjustMultiplier() const { return mFineAdjustMultiplier; }
    int32_t GetFrameCount() const { return mFrameCount; }
    const PointI& GetCentre() const { return mCentre; }
    double GetPendingValue() const { return mPendingValue; }

    double SetNormalizedValue(double t) override;
    int32_t OnValueChanged() override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param) override;
    int32_t OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t Initialize() override;
    int32_t OnCreated() override;

protected:
    ~LKnob() override = default;

    // Whether Ctrl is held now (fine steps for the linear gesture).
    virtual bool IsFineAdjustHeld() const;

private:
    // Adds steps in value units through the control's own value operation.
    void StepValue(double steps);
    void LinearMove(const PointI& point);
    // Lays the overlay look's image over every frame, or takes it off.
    void ApplyOverlay(int32_t overlayLook, bool on);

    int32_t mGestureMode = 0;
    int32_t mLinearFullRange = 0;
    double mStartAngle = 0.0;
    double mEndAngle = 0.0;
    double mFineAdjustMultiplier = 0.0;
    int32_t mFrameCount = 0;
    PointI mLastPoint;
    PointI mPointBeforeLast;
    PointI mCentre;
    double mPendingValue = -1.0;
    int32_t mFocusOverlayLook = -1;
    int32_t mDisabledOverlayLook = -1;
    bool mArrowKeyHeld = false;
};

} // namespace Orb
