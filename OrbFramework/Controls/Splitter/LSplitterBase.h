// A bar between sibling controls that the user drags to move the boundary between them. Everything
// goes through the siblings' layouts: the sibling the bar's own position names (its previous control)
// is resized by the drag, the siblings laid out after the bar that name it (its followers) follow
// through their layouts, and the minimum and maximum sizes of all of them bound the bar's travel. A
// horizontal bar (LSplitterH) moves along Y, a vertical one (LSplitterV) along X.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"

namespace Orb
{

class LSplitterBase : public LControl
{
public:
    // The drag travel has no bound on a side that nothing limits.
    static constexpr double kUnbounded = 4503599627370496.0; // 2^52

    // 0: horizontal bar, axis Y; 1: vertical bar, axis X.
    int32_t GetOrientation() const { return mOrientation; }
    int32_t GetAxis() const { return mOrientation == 0 ? 1 : 0; }
    double GetDragMin() const { return mDragMin; }
    double GetDragMax() const { return mDragMax; }
    const RCPtr<LControl>& GetPreviousControl() const { return mPreviousControl; }

    int32_t BeginDrag() override;
    int32_t OnDragMoved(const ConstRCPtr<LPointWithModifiersParam>& param) override;
    int32_t EndDrag() override;
    int32_t AdjustDragRect(RectD& rect) override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t Initialize() override;
    int32_t OnSize(int32_t width, int32_t height) override;

protected:
    LSplitterBase(LControl* parent, const WString& name, int32_t orientation);
    ~LSplitterBase() override = default;

private:
    // The sibling the bar's position names on its axis, or null.
    RCPtr<LControl> FindNamedSibling() const;
    // Narrows [low, high] by what the previous control's size limits allow around the position.
    void LimitByPrevious(LControl& previous, double position, double& low, double& high) const;
    // Narrows [low, high] by every follower's size limits; clampedOnly: only followers that their own
    // limits clamp now (after the parent changed size).
    void LimitByFollowers(double position, bool clampedOnly, double& low, double& high);
    void UpdateLook();
    double AxisOf(const PointD& point) const { return GetAxis() == 0 ? point.x : point.y; }

    int32_t mOrientation;
    double mDragMin = 0.0;
    double mDragMax = kUnbounded;
    double mSavedPositionAbs = 0.0;
    float mSavedPositionRel = 0.0f;
    RCPtr<LControl> mPreviousControl;
    double mPreviousSizeAbs = 0.0;
    // The bar's position when the drag began.
    double mDragStartPosition = 0.0;
};

// The horizontal bar ("Framework.SplitterH"): drags up and down.
class LSplitterH : public LSplitterBase
{
public:
    LSplitterH(LControl* parent, const WString& name) : LSplitterBase(parent, name, 0) {}

protected:
    ~LSplitterH() override = default;
};

// The vertical bar ("Framework.SplitterV"): drags left and right.
class LSplitterV : public LSplitterBase
{
public:
    LSplitterV(LControl* parent, const WString& name) : LSplitterBase(parent, name, 1) {}

protected:
    ~LSplitterV() override = default;
};

} // namespace Orb
