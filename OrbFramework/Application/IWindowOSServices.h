// The native window behind a root window: the operations the framework needs of it (title,
// invalidation, coordinates, showing, focus, cursor, a modal loop). The OS window implements it; tests
// use a recording fake.
#pragma once

#include "OrbFramework/Application/FrameworkAppInterface.h"
#include "OrbFramework/Renderer/WindowHandle.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>

namespace Orb
{

class LControl;

// Show commands (the values the framework passes to Show).
enum WindowShowCommand : int32_t
{
    kShowHide = 0,
    kShowNormal = 1,
    kShowMinimized = 2,
    kShowMaximized = 3,
    kShowNoActivate = 4,
    kShow = 5,
    kShowMinimize = 6,
    kShowRestore = 9,
};

class IWindowOSServices
{
public:
    // E_FAIL without a native window.
    virtual int32_t SetTitle(const WString& title) = 0;
    virtual int32_t InvalidateAll() = 0;
    virtual int32_t InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // The client rectangle (0, 0, width, height).
    virtual int32_t GetClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    virtual int32_t ScreenToClient(PointI& out, const PointI& screenPoint) = 0;
    virtual int32_t ClientToScreen(PointI& out, const PointI& clientPoint) = 0;
    // Places the window so that its client area covers the rectangle (screen coordinates).
    virtual int32_t SetClientRect(const RectI& rect) = 0;
    // Whether the window was visible before.
    virtual bool Show(int32_t command) = 0;
    // Paints what is invalid at once.
    virtual int32_t RedrawNow() = 0;
    virtual int32_t BringToTop() = 0;
    virtual int32_t SetTopMost(bool topMost) = 0;
    // Inside the modal loop: ends it with the result. Outside: ends the window.
    virtual int32_t EndModal(int32_t result) = 0;
    virtual int32_t RunModalLoop() = 0;
    virtual bool IsModal() = 0;
    virtual bool IsActive() = 0;
    virtual bool HasFocus() = 0;
    virtual int32_t SetFocus() = 0;
    // Returns the previous cursor.
    virtual CursorHandle SetCursor(CursorHandle cursor) = 0;
    // The pointer in client coordinates.
    virtual int32_t GetCursorPos(PointI& out) = 0;
    // 1 left, 2 middle, 4 right.
    virtual uint32_t GetMouseButtons() = 0;
    virtual WindowHandle GetNativeHandle() = 0;
    // A text-entry control gained or lost the text focus; this program needs nothing of it.
    virtual int32_t SetTextInputFocus(bool focused, LControl* control, int32_t value) = 0;

protected:
    ~IWindowOSServices() = default;
};

} // namespace Orb
