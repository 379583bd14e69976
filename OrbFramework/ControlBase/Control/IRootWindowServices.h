// What a control asks of the root window that shows its tree: repainting, the window's client area and
// title, the focus, capture and hover holders, the pointer and the buttons, cursors, hit testing from
// the top, the window's hot keys and the "NID_IDLE" ticks it distributes. The root window implements
// it; the control tree reaches it through its root control.
#pragma once

#include "OrbFramework/Application/FrameworkAppInterface.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LControl;
class LKeyParam;
class LGlobalHotKeyManager;

class IRootWindowServices : public virtual LNotificationDistributor
{
public:
    // Adds the rectangle (client coordinates) to the dirty region.
    virtual int32_t InvalidateRect(const RectI& rect) = 0;
    // The client area as (screen x, screen y, width, height).
    virtual RectI GetClientRect() = 0;
    virtual int32_t SetClientRect(const RectI& rect) = 0;
    // Width and height of the client area.
    virtual PointI GetClientSize() = 0;
    virtual int32_t SetTitle(const WString& title) = 0;

    virtual RCPtr<LControl> GetRootControl() = 0;
    virtual RCPtr<LControl> GetFocusControl() = 0;
    virtual int32_t SetFocusControl(LControl* control) = 0;
    virtual int32_t ClearFocusControl() = 0;
    virtual RCPtr<LControl> GetCaptureControl() = 0;
    // Releases the previous holder first; E_INVALIDARG for null.
    virtual int32_t SetCaptureControl(LControl* control) = 0;
    virtual int32_t ClearCaptureControl() = 0;
    virtual int32_t SetHoverControl(LControl* control) = 0;

    // The control under a client point and the point local to it; with trackHover it becomes the
    // hover control.
    virtual RCPtr<LControl> HitTest(const PointI& clientPoint, PointI& localPoint, bool trackHover) = 0;
    // The pointer in client coordinates.
    virtual PointI GetCursorPos() = 0;
    virtual uint32_t GetMouseButtons() = 0;
    // Ctrl 0x01, Shift 0x08, Alt 0x40.
    virtual uint32_t GetModifierKeys() = 0;
    // Shows the cursor (0: the arrow) and returns the previous one.
    virtual CursorHandle SetCursor(CursorHandle cursor) = 0;

    // Tab leaving the root control: on to the next window, or round inside this one.
    virtual int32_t FocusNextWindow(const ConstRCPtr<LKeyParam>& key) = 0;
    // The window's own key bindings; may be null.
    virtual RCPtr<LGlobalHotKeyManager> GetHotKeyManager() = 0;

protected:
    ~IRootWindowServices() override = default;
};

} // namespace Orb
