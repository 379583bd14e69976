// The window of a splash screen: borderless, without a taskbar button, shown without taking the focus,
// showing one finished picture. It is made, painted and closed by the splash screen's own thread; the
// SDL back end serves the program, a fake one the tests.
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
    // The system's own handle (SDL_Window*); null when the window is not open.
    virtual void* GetHandle() const = 0;
};

// The splash window over an SDL window. SDL video is started on the calling thread and kept while the
// object lives; the window itself belongs to the thread that opens it.
std::unique_ptr<SplashWindow> CreateSdlSplashWindow();

} // namespace Platform
