/*
 * Quits the event subsystem at destruction only when the constructor's start of it succeeded.
 */
#include "Platform/Window/Sdl/SdlEvents.h"

#include <SDL2/SDL.h>

namespace Platform
{

SdlEvents::SdlEvents() : mReady(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {}

SdlEvents::~SdlEvents()
{
    if (mReady)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace Platform
