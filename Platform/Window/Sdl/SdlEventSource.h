// The program's event source: SDL's event queue, translated into host messages, and messages posted
// by the program itself (from any thread). On X11 the source sleeps on the display's connection and a
// wake-up of its own rather than in SDL's wait: SDL reads the connection three times before each sleep,
// and an idle program, which wakes thirty times a second, did little else. Here it is read once before
// the sleep and, when the time-out ended the sleep, not again after it.
#pragma once

#include "Platform/Window/EventSource.h"
#include "Platform/Window/HostMessageQueue.h"
#include "Platform/Window/Sdl/SdlEventTranslator.h"

namespace Platform
{

class SdlEventSource : public EventSource
{
public:
    SdlEventSource();
    ~SdlEventSource() override;
    SdlEventSource(const SdlEventSource&) = delete;
    SdlEventSource& operator=(const SdlEventSource&) = delete;

    bool Poll(HostMessage& message) override;
    bool HasPending() override;
    void Wait(uint32_t timeoutMilliseconds) override;
    void Post(HostMessage message) override;

private:
    // Measured to the microsecond: on a clock of whole milliseconds a pass that lasts a fraction of one
    // crosses a tick and reads the connection again.
    static constexpr int64_t kPumpIntervalMicroseconds = 1000;

    // Translates every SDL event waiting now into the queue.
    void Drain();
    // What SDL has queued already, without reading the display's connection.
    void TakeQueued();
    static int64_t NowMicroseconds();
    // A wait's time-out as poll and SDL take it.
    static int ToPollTimeout(uint32_t timeoutMilliseconds);
    void MarkPumped(int64_t now);
    // SDL's own wait, where the display is not X11's.
    void WaitInSdl(uint32_t timeoutMilliseconds);
    void Translate(const SDL_Event& event);

    SdlEventTranslator mTranslator;
    uint32_t mWakeEventType;
    HostMessageQueue mQueue;
    // Written by Post, read by the wait: ends a sleep on the display's connection.
    int mWakeDescriptor = -1;
    bool mPumped = false;
    int64_t mLastPump = 0;
};

} // namespace Platform
