/*
 * A control that switches on the control base's drag at each left press and asks its parent to
 * remove it once that drag ends.
 */
#include "OrbFramework/Controls/FileDropper/LFileDropper.h"

namespace Orb
{

namespace
{
constexpr int32_t kMoveWithPointer = 1;
constexpr int32_t kBothAxes = 3;
} // namespace

LFileDropper::LFileDropper(LControl* parent, const WString& name) : LControl(parent, name) {}

int32_t LFileDropper::EndDrag()
{
    const RCPtr<LControl> hold(this);
    const int32_t result = LControl::EndDrag();
    // Without a parent nothing is removed; the removal goes through the parent's deferred call,
    // after the base has ended the drag.
    if (LControl* parent = GetParent())
        parent->RemoveChildDeferred(this);
    return result;
}

int32_t LFileDropper::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    // Acts only on the rising edge of the left press; the base still sees every change.
    if (conditions && (conditions->GetCurrent() & kConditionPressedLeft) != 0 &&
        (conditions->GetPrevious() & kConditionPressedLeft) == 0)
    {
        SetDragMode(kMoveWithPointer, kBothAxes);
        SetDragThreshold(0);
    }
    return LControl::OnConditionsChanged(conditions);
}

int32_t LFileDropper::OnCreated()
{
    SetFocusable(true);
    SetVisible(true);
    return S_OK;
}

} // namespace Orb
