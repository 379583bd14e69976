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
    uint64_t AsleepMilliseconds() const override { return mAsleep; }
    void Advance(uint32_t milliseconds) { mNow += milliseconds; }
    void Set(uint32_t now) { mNow = now; }
    // The machine sleeps for the time and wakes: the millisecond clock has stood still meanwhile.
    void Sleep(uint64_t milliseconds) { mAsleep += milliseconds; }

private:
    uint32_t mNow;
    uint64_t mAsleep = 0;
};

} // namespace Platform
