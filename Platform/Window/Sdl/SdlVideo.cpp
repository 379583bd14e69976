#include "Platform/Window/Sdl/SdlVideo.h"

#include <SDL2/SDL.h>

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
    mReady = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (mReady)
        SDL_StartTextInput();
}

SdlVideo::~SdlVideo()
{
    if (mReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlVideo::GetError()
{
    return SDL_GetError();
}

} // namespace Platform
