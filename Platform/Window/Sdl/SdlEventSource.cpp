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
    std::lock_guard lock(mLock);
    for (HostMessage& message : messages)
        mQueue.push_back(std::move(message));
}

void SdlEventSource::Drain()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event);
}

bool SdlEventSource::Poll(HostMessage& message)
{
    {
        std::lock_guard lock(mLock);
        if (!mQueue.empty())
        {
            message = std::move(mQueue.front());
            mQueue.pop_front();
            return true;
        }
    }
    Drain();
    std::lock_guard lock(mLock);
    if (mQueue.empty())
        return false;
    message = std::move(mQueue.front());
    mQueue.pop_front();
    return true;
}

bool SdlEventSource::HasPending()
{
    Drain();
    std::lock_guard lock(mLock);
    return !mQueue.empty();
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
    {
        std::lock_guard lock(mLock);
        mQueue.push_back(std::move(message));
    }
    SDL_Event wake{};
    wake.type = mWakeEventType;
    SDL_PushEvent(&wake);
}

} // namespace Platform
