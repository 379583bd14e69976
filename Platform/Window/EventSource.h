// Where the event loop takes its messages from and how it tells time: the SDL back end and the
// system clock for the program, a scripted source and a manual clock for the tests.
#pragma once

#include "Platform/Window/HostMessage.h"

#include <cstdint>

namespace Platform
{

class EventClock
{
public:
    virtual ~EventClock() = default;
    // Milliseconds; wraps like a 32-bit tick count.
    virtual uint32_t NowMilliseconds() const = 0;
    // Milliseconds the machine has spent asleep so far. It grows only across a sleep, during which the
    // millisecond clock stands still.
    virtual uint64_t AsleepMilliseconds() const = 0;
};

// The process's monotonic millisecond clock and the system's time asleep.
class SystemEventClock : public EventClock
{
public:
    uint32_t NowMilliseconds() const override;
    uint64_t AsleepMilliseconds() const override;
};

class EventSource
{
public:
    static constexpr uint32_t WaitForever = 0xFFFFFFFFu;

    virtual ~EventSource() = default;
    // Takes the next waiting message without blocking; false when none waits.
    virtual bool Poll(HostMessage& message) = 0;
    virtual bool HasPending() = 0;
    // Blocks until a message waits or the time-out has passed.
    virtual void Wait(uint32_t timeoutMilliseconds) = 0;
    // Queues a message; callable from any thread, wakes a waiting loop.
    virtual void Post(HostMessage message) = 0;
};

} // namespace Platform
