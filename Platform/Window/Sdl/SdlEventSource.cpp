#include "Platform/Window/Sdl/SdlEventSource.h"

#include <SDL2/SDL.h>

#include <vector>

namespace Platform
{

SdlEventSource::SdlEventSource() : mWakeEventType(SDL_RegisterEvents(1)) {}

void SdlEventSource::Translate(const SDL_Event& event)
{
    if (event.type == mWakeEventType)
        return;
    std::vector<HostMessage> messages;
    mTranslator.Translate(event, messages);
    for (HostMessage& message : messages)
        mQueue.Push(std::move(message));
}

void SdlEventSource::Drain()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event);
}

bool SdlEventSource::Poll(HostMessage& message)
{
    if (mQueue.Pop(message))
        return true;
    Drain();
    return mQueue.Pop(message);
}

bool SdlEventSource::HasPending()
{
    Drain();
    return !mQueue.IsEmpty();
}

void SdlEventSource::Wait(uint32_t timeoutMilliseconds)
{
    if (HasPending())
        return;
    SDL_Event event;
    const int timeout = timeoutMilliseconds == WaitForever ? -1 : static_cast<int>(timeoutMilliseconds);
    if (SDL_WaitEventTimeout(&event, timeout))
        Translate(event);
}

void SdlEventSource::Post(HostMessage message)
{
    mQueue.Push(std::move(message));
    SDL_Event wake{};
    wake.type = mWakeEventType;
    SDL_PushEvent(&wake);
}

} // namespace Platform
