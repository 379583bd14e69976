// What the window host needs of one native window: geometry, showing, focus, the pointer, the key
// state and the cursor. The SDL back end serves the program; a fake one serves the tests.
#pragma once

#include "Platform/Window/WindowPlacement.h"
#include "Platform/Window/WindowTypes.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform
{

class NativeWindow
{
public:
    virtual ~NativeWindow() = default;

    // The identity under which the window's events arrive; never 0.
    virtual uint32_t GetId() const = 0;

    // The client area in screen coordinates, and the whole window with its frame.
    virtual WindowRect GetClientRect() const = 0;
    virtual WindowRect GetFrameRect() const = 0;
    // Moves and sizes the window so that its client area covers the rectangle (screen coordinates).
    virtual void SetClientRect(const WindowRect& rect) = 0;
    // The largest part of the window's display that windows may cover (without panels and docks).
    virtual WindowRect GetWorkArea() const = 0;

    virtual bool IsVisible() const = 0;
    virtual void Show(ShowCommand command) = 0;
    virtual void SetTitle(const std::string& utf8Title) = 0;
    // The icon the desktop shows for the window in its title bar and the task switcher, small and large
    // alike, from a PNG image; an image that does not decode leaves the icon the window had.
    virtual void SetIcon(std::span<const uint8_t> png) = 0;
    virtual void Raise() = 0;
    virtual void SetTopMost(bool topMost) = 0;
    // Asks the system to make this the active window with the keyboard focus.
    virtual void Activate() = 0;
    // True while this window is the one the user works in (the system's foreground window).
    virtual bool IsForeground() const = 0;

    // Keeps pointer input coming to this window while the pointer is outside it.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // True when the pointer, at that screen point, is over this window and no other window.
    virtual bool IsPointerOverWindow(WindowPoint screenPoint) const = 0;
    // The pointer on the screen, and the mouse buttons held now (MouseButton set).
    virtual WindowPoint GetPointerPosition() const = 0;
    virtual uint32_t GetMouseButtonsDown() const = 0;
    // Which modifier keys are down now (ModifierKeyDown set).
    virtual uint32_t GetModifierKeysDown() const = 0;

    virtual void SetCursor(CursorHandle cursor) = 0;
    // Shows the last picture presented for the window again (part of it was uncovered).
    virtual void ShowAgain() = 0;

    virtual WindowPlacement GetPlacement() const = 0;
    virtual void SetPlacement(const WindowPlacement& placement) = 0;

    // Ends the native window; the object stays and answers neutral values afterwards.
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;
    // The system's own handle (SDL_Window*), for renderers that draw into the window.
    virtual void* GetHandle() const = 0;
};

} // namespace Platform
