#include "Platform/Window/Sdl/SdlVideo.h"

#include "Platform/Window/Sdl/SdlDisplayConnection.h"
#include "Platform/Window/Sdl/SdlX11Errors.h"
#include "Platform/Window/X11/X11DisplayOpening.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform
{

SdlVideo::SdlVideo()
{
    // Drawing goes through the program's own surfaces; windows close only when the program says so;
    // a held button keeps the pointer in the window that took the press.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const bool running = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!running)
        PrepareX11ErrorHandlers();
    // An X server busy with many programs starting at once may drop the connection or have no room to
    // take it, and take it a moment later: such a refusal is asked again before the start gives up.
    bool refusedForNow = false;
    mReady = RetryWhileRefusedForNow(
        [&] { return StartOnce(running); },
        [&] { return refusedForNow = !running && MayUseX11() && X11DisplayRefusesForNow(); },
        [](uint32_t milliseconds) { SDL_Delay(milliseconds); });
    InstallX11ErrorHandlers();
    if (!mReady)
    {
        if (refusedForNow)
            SDL_SetError("the display %s refused the connection %d times (the X server is too busy)",
                         std::getenv("DISPLAY"), kDisplayAttempts);
        return;
    }
    SDL_StartTextInput();
}

bool SdlVideo::StartOnce(bool running)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return false;
    // Without a display SDL falls back to a driver that shows nothing: a program nobody sees would
    // run on. Such a driver is used only when SDL_VIDEODRIVER names it (the tests), or when the video
    // already runs on it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!running && ShowsNothing(driver) && !IsNamedByTheUser(driver))
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_SetError("no display to show windows on (set DISPLAY or WAYLAND_DISPLAY)");
        return false;
    }
    return true;
}

bool SdlVideo::MayUseX11()
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked == nullptr || *asked == '\0' || IsNamedByTheUser("x11");
}

bool SdlVideo::ShowsNothing(const char* driver)
{
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
            std::strcmp(driver, "evdev") == 0);
}

bool SdlVideo::IsNamedByTheUser(const char* driver)
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr || driver == nullptr)
        return false;
    // A list separated by commas, as SDL reads it.
    const std::string list = std::string(",") + asked + ",";
    return list.find(std::string(",") + driver + ",") != std::string::npos;
}

SdlVideo::~SdlVideo()
{
    if (!mReady)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        SdlDisplayConnection::Forget();
}

const char* SdlVideo::GetError()
{
    return SDL_GetError();
}

} // namespace Platform
