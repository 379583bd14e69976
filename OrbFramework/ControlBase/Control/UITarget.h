// The input interface through which a root window hands mouse, key, size and focus events to the
// control that takes them, in the order the window calls them.
#pragma once

#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LPointWithModifiersParam;
class LMouseButtonParam;
class LMouseWheelParam;
class LKeyParam;

class UITarget
{
public:
    virtual int32_t OnMouseEnter() = 0;
    virtual int32_t OnMouseMove(const ConstRCPtr<LPointWithModifiersParam>& param) = 0;
    virtual int32_t OnMouseDown(const ConstRCPtr<LMouseButtonParam>& param) = 0;
    virtual int32_t OnMouseUp(const ConstRCPtr<LMouseButtonParam>& param) = 0;
    virtual int32_t OnMouseLeave() = 0;
    // button 0 captures without a press; 1, 2, 4 need that button held. x, y in the control.
    virtual int32_t CaptureMouse(uint32_t button, int32_t x, int32_t y) = 0;
    virtual int32_t ReleaseMouseCapture() = 0;
    virtual int32_t OnKeyDown(const ConstRCPtr<LKeyParam>& param) = 0;
    virtual int32_t OnVerticalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param) = 0;
    virtual int32_t OnHorizontalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param) = 0;
    virtual int32_t OnSize(int32_t width, int32_t height) = 0;
    virtual int32_t CanReleaseFocus() = 0;
    virtual int32_t KillFocus() = 0;

protected:
    ~UITarget() = default;
};

} // namespace Orb
