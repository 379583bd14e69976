// The window of a splash screen: borderless, without a taskbar button, shown without taking the focus,
// showing one finished picture and showing it again wherever it is uncovered. It is made, painted, served
// and closed by the splash screen's own thread; the X11 back end serves the program, a fake one the
// tests.
#pragma once

#include "Platform/Graphics/ImageSurface.h"
#include "Platform/Window/WindowTypes.h"

#include <memory>

namespace Platform
{

class SplashWindow
{
public:
    virtual ~SplashWindow() = default;

    // The part of the main display that windows may cover (without panels and docks).
    virtual WindowRect GetWorkArea() const = 0;
    // Makes the window at the rectangle (screen coordinates) and shows it; false when it cannot be made.
    virtual bool Open(const WindowRect& rect) = 0;
    // Shows the picture, its top-left corner at the window's; the window keeps it to show it again.
    virtual void Show(const std::shared_ptr<const ImageSurface>& picture) = 0;
    // Ends the window; nothing when it is not open.
    virtual void Close() = 0;
    // The system's own handle (the X window's id); null when the window is not open.
    virtual void* GetHandle() const = 0;

    // A descriptor that turns readable when the window system has something for the window (-1: none);
    // the splash thread waits on it besides its own requests.
    virtual int GetEventDescriptor() const { return -1; }
    // Serves what the window system sent, without waiting: the parts uncovered get the kept picture
    // again. Called by the splash thread before every wait.
    virtual void ServeEvents() {}
};

// The splash window on the X display that DISPLAY names, over a display connection of its own, so that
// the splash thread never shares one with the program's other windows (whose SDL video belongs to the
// UI thread). It opens nothing when SDL_VIDEODRIVER names drivers without x11: the program's windows are
// not on X then either.
std::unique_ptr<SplashWindow> CreateX11SplashWindow();

} // namespace Platform
