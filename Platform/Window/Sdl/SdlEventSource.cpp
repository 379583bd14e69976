#include "Platform/Window/Sdl/SdlEventSource.h"

#include "Platform/Window/Sdl/SdlDisplayConnection.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace Platform
{

SdlEventSource::SdlEventSource()
    : mWakeEventType(SDL_RegisterEvents(1)), mWakeDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

SdlEventSource::~SdlEventSource()
{
    if (mWakeDescriptor >= 0)
        close(mWakeDescriptor);
}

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
    const int64_t now = NowMicroseconds();
    if (!mPumped || now - mLastPump >= kPumpIntervalMicroseconds)
    {
        SDL_PumpEvents();
        MarkPumped(now);
    }
    TakeQueued();
}

int64_t SdlEventSource::NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int SdlEventSource::ToPollTimeout(uint32_t timeoutMilliseconds)
{
    // -1 waits without end; a longer time than an int holds is waited as the longest it holds.
    if (timeoutMilliseconds == WaitForever)
        return -1;
    return static_cast<int>(std::min<uint32_t>(timeoutMilliseconds, std::numeric_limits<int>::max()));
}

void SdlEventSource::MarkPumped(int64_t now)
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
    if (!mQueue.IsEmpty())
        return;
    Display* display = SdlDisplayConnection::Get();
    if (display == nullptr || mWakeDescriptor < 0)
    {
        WaitInSdl(timeoutMilliseconds);
        return;
    }
    // Requests still buffered go out first: sending them may read what has come in meanwhile into the
    // display library's queues. Anything else that touched the connection since the last read (a reply
    // waited for) may have left events there too, where a sleep on the connection does not see them:
    // the connection is read once more. What SDL holds then ends the wait at once.
    XFlush(display);
    mPumped = false;
    Drain();
    if (!mQueue.IsEmpty())
        return;
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {mWakeDescriptor, POLLIN, 0}};
    const int ready = poll(watched, 2, ToPollTimeout(timeoutMilliseconds));
    if (ready > 0 && (watched[1].revents & POLLIN) != 0)
    {
        uint64_t posts = 0;
        [[maybe_unused]] const ssize_t taken = read(mWakeDescriptor, &posts, sizeof posts);
    }
    // Nothing came while it slept (the time-out ended it): the read just before still holds. Else
    // (input, a post, a signal) the next look reads the connection.
    if (ready == 0)
        MarkPumped(NowMicroseconds());
    else
        mPumped = false;
}

void SdlEventSource::WaitInSdl(uint32_t timeoutMilliseconds)
{
    // SDL reads the connection itself before it blocks, and hands over what it holds already (the
    // first event at once, the rest left in its queue for the polls that follow, in order).
    SDL_Event event;
    const bool got = SDL_WaitEventTimeout(&event, ToPollTimeout(timeoutMilliseconds)) != 0;
    MarkPumped(NowMicroseconds());
    if (got)
        Translate(event);
}

void SdlEventSource::Post(HostMessage message)
{
    mQueue.Push(std::move(message));
    if (mWakeDescriptor >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(mWakeDescriptor, &one, sizeof one);
    }
    SDL_Event wake{};
    wake.type = mWakeEventType;
    SDL_PushEvent(&wake);
}

} // namespace Platform
