// A clock that moves only when told: the tests' time for the event loop and everything it drives.
#pragma once

#include "Platform/Window/EventSource.h"

namespace Platform
{

class ManualClock : public EventClock
{
public:
    explicit ManualClock(uint32_t start = 1000) : mNow(start) {}
    uint32_t NowMilliseconds() const override { return mNow; }
    void Advance(uint32_t milliseconds) { mNow += milliseconds; }
    void Set(uint32_t now) { mNow = now; }

private:
    uint32_t mNow;
};

} // namespace Platform
