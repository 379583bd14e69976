/*
 * Wraps one SDL window, made hidden with high-DPI enabled, and answers the window interface
 * through SDL. Most calls that touch the window first check that it still exists; if it does not,
 * they do nothing or return an empty rectangle or placement. Create also reads the X display and
 * window under it when the driver is X11 and notes both. For a window without OpenGL it makes a
 * framebuffer presenter registered against the SDL window. Destroy undoes these registrations
 * before destroying the SDL window; the destructor calls it, and later calls find mWindow null.
 */
#include "Platform/Window/Sdl/SdlNativeWindow.h"

#include "Platform/Window/Sdl/SdlDisplayConnection.h"
#include "Platform/Window/Sdl/SdlVirtualKeys.h"
#include "Platform/Window/Sdl/SdlWindowIcon.h"
#include "Platform/Window/SdlWindowPresenter.h"
#include "Platform/Window/VirtualKeys.h"

#include "Platform/Window/Sdl/SdlX11Errors.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <utility>

namespace Platform
{

namespace
{
// The X window under an SDL window and SDL's connection to its display; none on another video driver.
struct X11Window
{
    Display* display = nullptr;
    unsigned long window = 0;
};

// The info's version must be set to the compiled SDL version before the query. Any failure, or a
// driver other than X11, gives the empty pair, so callers test for zero and null.
X11Window X11WindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}
} // namespace

std::unique_ptr<SdlNativeWindow> SdlNativeWindow::Create(const Options& options)
{
    // Made hidden so the caller places the window and shows it through Show, which is where the
    // first-show priming runs.
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (options.openGl)
        flags |= SDL_WINDOW_OPENGL;
    const WindowRect& r = options.clientRect;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), r.x, r.y, r.width, r.height, flags);
    if (!window)
        return nullptr;
    std::unique_ptr<SdlNativeWindow> native(new SdlNativeWindow(window));
    const X11Window x11 = X11WindowOf(window);
    native->mX11Display = x11.display;
    native->mX11Window = x11.window;
    if (native->mX11Window != 0)
        NoteX11WindowOpened(native->mX11Window);
    if (x11.display != nullptr)
        SdlDisplayConnection::Note(x11.display);
    // What the raster renderer draws for this window is shown through the window's framebuffer.
    if (!options.openGl)
    {
        // Only raster windows get a presenter; OpenGL windows have none, so ShowAgain does nothing
        // for them and their X storage is never primed.
        native->mPresenter = std::make_shared<SdlWindowPresenter>(window);
        RegisterPresenter(window, native->mPresenter);
    }
    return native;
}

// The id is taken once here, so GetId still answers after Destroy clears mWindow.
SdlNativeWindow::SdlNativeWindow(SDL_Window* window) : mWindow(window), mId(SDL_GetWindowID(window)) {}

SdlNativeWindow::~SdlNativeWindow()
{
    Destroy();
}

WindowRect SdlNativeWindow::GetClientRect() const
{
    WindowRect r;
    if (!mWindow)
        return r;
    SDL_GetWindowPosition(mWindow, &r.x, &r.y);
    SDL_GetWindowSize(mWindow, &r.width, &r.height);
    return r;
}

WindowRect SdlNativeWindow::GetFrameRect() const
{
    WindowRect r = GetClientRect();
    int top = 0, left = 0, bottom = 0, right = 0;
    // Grows the client rectangle by the border sizes; e.g. client {100,100,640,480} with borders
    // top 30, left 1, bottom 1, right 1 gives {99,70,642,511}. When SDL cannot report the borders,
    // the client rectangle is returned unchanged.
    if (mWindow && SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) == 0)
        r = {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
    return r;
}

void SdlNativeWindow::SetClientRect(const WindowRect& rect)
{
    if (!mWindow)
        return;
    SDL_SetWindowPosition(mWindow, rect.x, rect.y);
    SDL_SetWindowSize(mWindow, rect.width, rect.height);
}

WindowRect SdlNativeWindow::GetWorkArea() const
{
    SDL_Rect usable{0, 0, 0, 0};
    // A window SDL cannot place on a display (negative index) and a destroyed window both use
    // display 0; a failed query falls back to 1024x768 at the origin.
    const int display = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0)
        return {0, 0, 1024, 768};
    return {usable.x, usable.y, usable.w, usable.h};
}

bool SdlNativeWindow::IsVisible() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN) != 0;
}

void SdlNativeWindow::Show(ShowCommand command)
{
    if (!mWindow)
        return;
    // Every command but Hide shows the window before changing its state; commands not listed only
    // show it.
    switch (command)
    {
    case ShowCommand::Hide:
        SDL_HideWindow(mWindow);
        break;
    case ShowCommand::ShowMinimized:
    case ShowCommand::Minimize:
        SDL_ShowWindow(mWindow);
        SDL_MinimizeWindow(mWindow);
        break;
    case ShowCommand::ShowMaximized:
        SDL_ShowWindow(mWindow);
        SDL_MaximizeWindow(mWindow);
        break;
    case ShowCommand::Restore:
        SDL_ShowWindow(mWindow);
        SDL_RestoreWindow(mWindow);
        break;
    default:
        SDL_ShowWindow(mWindow);
        break;
    }
    // Priming runs once per window, only when the window is shown with a presenter. mStoragePrimed
    // is set before the X11 check, so a window on another driver does not try again.
    if (command != ShowCommand::Hide && !mStoragePrimed && mPresenter)
        PrimeX11Storage();
}

void SdlNativeWindow::PrimeX11Storage()
{
    mStoragePrimed = true;
    if (mX11Display == nullptr || mX11Window == 0)
        return;
    Display* display = mX11Display;
    int width = 0, height = 0;
    SDL_GetWindowSize(mWindow, &width, &height);
    // A GC with default values, set to the screen's black pixel, covers the window's current size.
    // The GC is freed at once, and XFlush sends the requests without waiting for the server.
    GC gc = XCreateGC(display, mX11Window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
    XFillRectangle(display, mX11Window, gc, 0, 0, unsigned(width), unsigned(height));
    XFreeGC(display, gc);
    XFlush(display);
}

void SdlNativeWindow::SetTitle(const std::string& utf8Title)
{
    if (mWindow)
        SDL_SetWindowTitle(mWindow, utf8Title.c_str());
}

void SdlNativeWindow::SetIcon(std::span<const uint8_t> png)
{
    if (mWindow)
        SetSdlWindowIcon(mWindow, png);
}

void SdlNativeWindow::Raise()
{
    if (mWindow)
        SDL_RaiseWindow(mWindow);
}

void SdlNativeWindow::SetTopMost(bool topMost)
{
    if (mWindow)
        SDL_SetWindowAlwaysOnTop(mWindow, topMost ? SDL_TRUE : SDL_FALSE);
}

void SdlNativeWindow::Activate()
{
    if (!mWindow)
        return;
    SDL_RaiseWindow(mWindow);
    SDL_SetWindowInputFocus(mWindow);
}

bool SdlNativeWindow::IsForeground() const
{
    return mWindow && SDL_GetKeyboardFocus() == mWindow;
}

// The pointer is not grabbed for hovering (that would take it from every other program); SDL keeps it
// in the window while a button is held, which is the capture a drag needs.
void SdlNativeWindow::SetCapture() {}
void SdlNativeWindow::ReleaseCapture() {}

bool SdlNativeWindow::IsPointerOverWindow(WindowPoint screenPoint) const
{
    // Needs both SDL's mouse focus on this window and the point inside the client rectangle, in
    // screen coordinates.
    return mWindow && SDL_GetMouseFocus() == mWindow && GetClientRect().Contains(screenPoint);
}

WindowPoint SdlNativeWindow::GetPointerPosition() const
{
    WindowPoint p;
    // Desktop coordinates, not relative to this window; this and the two queries below do not need
    // the window to exist.
    SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

uint32_t SdlNativeWindow::GetMouseButtonsDown() const
{
    return MouseButtonsFromSdl(SDL_GetGlobalMouseState(nullptr, nullptr));
}

uint32_t SdlNativeWindow::GetModifierKeysDown() const
{
    return ModifierKeysFromSdl(static_cast<uint16_t>(SDL_GetModState()));
}

void SdlNativeWindow::SetCursor(CursorHandle cursor)
{
    // A zero handle selects SDL's default cursor; SDL's cursor is global, not set for this window
    // only.
    SDL_SetCursor(cursor ? reinterpret_cast<SDL_Cursor*>(cursor) : SDL_GetDefaultCursor());
}

void SdlNativeWindow::ShowAgain()
{
    if (mPresenter)
        mPresenter->OnExposed();
}

WindowPlacement SdlNativeWindow::GetPlacement() const
{
    WindowPlacement placement;
    if (!mWindow)
        return placement;
    const uint32_t flags = SDL_GetWindowFlags(mWindow);
    // Maximized is tested before minimized. The normal rectangle is the current frame, not a
    // remembered restore position.
    placement.showCommand =
        static_cast<uint32_t>((flags & SDL_WINDOW_MAXIMIZED)   ? ShowCommand::ShowMaximized
                              : (flags & SDL_WINDOW_MINIMIZED) ? ShowCommand::ShowMinimized
                                                               : ShowCommand::ShowNormal);
    const WindowRect frame = GetFrameRect();
    placement.normalLeft = frame.x;
    placement.normalTop = frame.y;
    placement.normalRight = frame.Right();
    placement.normalBottom = frame.Bottom();
    return placement;
}

void SdlNativeWindow::SetPlacement(const WindowPlacement& placement)
{
    if (!mWindow)
        return;
    const WindowRect frame = GetFrameRect();
    const WindowRect client = GetClientRect();
    // Border offsets turn the frame placement back into a client rectangle. E.g. a frame at 99,70
    // of 642x511 over a client at 100,100 of 640x480 gives left 1, top 30, extra 2 and 31. A
    // placement from 0,0 to 800,600 then sets client {1,30,798,569}.
    const int32_t left = client.x - frame.x;
    const int32_t top = client.y - frame.y;
    const int32_t extraWidth = frame.width - client.width;
    const int32_t extraHeight = frame.height - client.height;
    SetClientRect({placement.normalLeft + left, placement.normalTop + top,
                   placement.normalRight - placement.normalLeft - extraWidth,
                   placement.normalBottom - placement.normalTop - extraHeight});
    // Only a maximized placement changes the window's state; a minimized one sets the rectangle
    // alone.
    if (placement.showCommand == static_cast<uint32_t>(ShowCommand::ShowMaximized))
        SDL_MaximizeWindow(mWindow);
}

void SdlNativeWindow::Destroy()
{
    if (!mWindow)
        return;
    // The presenter, made over this SDL window, is unregistered and released before the window is
    // destroyed.
    RegisterPresenter(mWindow, nullptr);
    mPresenter.reset();
    if (mX11Window != 0)
        NoteX11WindowClosed(std::exchange(mX11Window, 0));
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
}

} // namespace Platform
