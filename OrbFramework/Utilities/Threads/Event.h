// Events that one thread signals and others wait for, each wait with a time-out in milliseconds.
// Event is either auto-reset (one released waiter clears it) or manual-reset; TrafficLight is the
// manual-reset light one thread switches and others look at.
#pragma once

#include "OrbFramework/Utilities/Threads/ThreadConstants.h"
#include "Platform/Kernel/Event.h"

#include <cstdint>

namespace Orb
{

class Event
{
public:
    // True: auto-reset; false: manual-reset. Not signalled at construction.
    explicit Event(bool autoReset);
    virtual ~Event();

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Set();
    bool Reset();
    // WaitSignalled (0), WaitTimedOut (258) or WaitFailed; a released wait clears an auto-reset event.
    uint32_t Wait(uint32_t timeoutMilliseconds);
    // A wait of 0 ms: true unless it times out. Meant for traffic lights, which it does not change.
    bool IsSet();
    // What a wait on several events takes (EventPool).
    Platform::Event* GetHandle() { return &mEvent; }

private:
    Platform::Event mEvent;
};

class TrafficLight : public Event
{
public:
    TrafficLight() : Event(false) {}
};

} // namespace Orb
