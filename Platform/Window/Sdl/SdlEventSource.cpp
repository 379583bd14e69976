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

void SdlEventSource::TakeQueued()
{
    SDL_Event events[16];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < count; ++i)
            Translate(events[i]);
}

void SdlEventSource::Drain()
{
    // Reading the display's connection costs a few system calls each time; the loop asks several
    // times in one pass, so the connection is read at most once a millisecond. What SDL already
    // holds (events pushed from other threads among them) is taken every time.
    const uint64_t now = SDL_GetTicks64();
    if (!mPumped || now - mLastPump >= kPumpIntervalMilliseconds)
    {
        SDL_PumpEvents();
        MarkPumped(now);
    }
    TakeQueued();
}

void SdlEventSource::MarkPumped(uint64_t now)
{
    mPumped = true;
    mLastPump = now;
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
    if (!mQueue.IsEmpty())
        return true;
    Drain();
    return !mQueue.IsEmpty();
}

void SdlEventSource::Wait(uint32_t timeoutMilliseconds)
{
    // SDL reads the connection itself before it blocks, and hands over what it holds already (the
    // first event at once, the rest left in its queue for the polls that follow, in order).
    if (!mQueue.IsEmpty())
        return;
    SDL_Event event;
    const int timeout = timeoutMilliseconds == WaitForever ? -1 : static_cast<int>(timeoutMilliseconds);
    const bool got = SDL_WaitEventTimeout(&event, timeout) != 0;
    MarkPumped(SDL_GetTicks64());
    if (got)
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
