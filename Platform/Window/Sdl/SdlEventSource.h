// The program's event source: SDL's event queue, translated into host messages, and messages posted
// by the program itself (from any thread).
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

    bool Poll(HostMessage& message) override;
    bool HasPending() override;
    void Wait(uint32_t timeoutMilliseconds) override;
    void Post(HostMessage message) override;

private:
    static constexpr uint64_t kPumpIntervalMilliseconds = 1;

    // Translates every SDL event waiting now into the queue.
    void Drain();
    // What SDL has queued already, without reading the display's connection.
    void TakeQueued();
    void MarkPumped(uint64_t now);
    void Translate(const SDL_Event& event);

    SdlEventTranslator mTranslator;
    uint32_t mWakeEventType;
    HostMessageQueue mQueue;
    bool mPumped = false;
    uint64_t mLastPump = 0;
};

} // namespace Platform
