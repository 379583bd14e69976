/*
 * Replaces Xlib's error handlers with ones that log a failed request and carry on, and that end
 * the process with ExitCodeDisplayLost when the failure names a window noted as open or the
 * connection is lost. Prepare installs them and remembers the former ones; Install later keeps or
 * restores, depending on SDL's current video driver.
 */
#include "Platform/Window/Sdl/SdlX11Errors.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace Platform
{

namespace
{
// The handlers in force before Prepare, put back by Install when the driver is not x11.
XErrorHandler gFormerErrorHandler = nullptr;
XIOErrorHandler gFormerConnectionHandler = nullptr;

std::mutex gOpenWindowsMutex;
// X ids noted open and not yet closed; the error handler reads it, so every access takes the
// mutex.
std::set<unsigned long> gOpenWindows;

bool IsOpenWindow(unsigned long window)
{
    const std::lock_guard<std::mutex> lock(gOpenWindowsMutex);
    return gOpenWindows.count(window) > 0;
}

int OnRequestFailed(Display* display, XErrorEvent* error)
{
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    // Only a BadWindow or BadDrawable whose resource id is still in the set ends the program; a
    // window already noted closed only logs.
    const bool lostWindow = (error->error_code == BadWindow || error->error_code == BadDrawable) &&
                            IsOpenWindow(error->resourceid);
    std::fprintf(stderr, "X error (%s): %s; request %u.%u, resource 0x%lx, serial %lu\n",
                 lostWindow ? "a window of the program is gone; the program ends" : "the program goes on",
                 text, unsigned(error->request_code), unsigned(error->minor_code), error->resourceid,
                 error->serial);
    if (lostWindow)
    {
        std::fflush(stderr);
        // _Exit ends at once, without atexit handlers or static destructors.
        std::_Exit(ExitCodeDisplayLost);
    }
    return 0;
}

int OnConnectionLost(Display* display)
{
    std::fprintf(stderr, "The connection to the display %s was lost; the program ends.\n",
                 display != nullptr ? DisplayString(display) : "");
    std::fflush(stderr);
    // Xlib's state is gone: nothing of the program's own can run safely any more.
    std::_Exit(ExitCodeDisplayLost);
}
} // namespace

void PrepareX11ErrorHandlers()
{
    gFormerErrorHandler = XSetErrorHandler(OnRequestFailed);
    gFormerConnectionHandler = XSetIOErrorHandler(OnConnectionLost);
}

void InstallX11ErrorHandlers()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
    {
        XSetErrorHandler(gFormerErrorHandler);
        XSetIOErrorHandler(gFormerConnectionHandler);
        return;
    }
    // Set again over whatever SDL's video start put in.
    XSetErrorHandler(OnRequestFailed);
    XSetIOErrorHandler(OnConnectionLost);
}

void NoteX11WindowOpened(unsigned long window)
{
    const std::lock_guard<std::mutex> lock(gOpenWindowsMutex);
    gOpenWindows.insert(window);
}

void NoteX11WindowClosed(unsigned long window)
{
    const std::lock_guard<std::mutex> lock(gOpenWindowsMutex);
    gOpenWindows.erase(window);
}

} // namespace Platform
