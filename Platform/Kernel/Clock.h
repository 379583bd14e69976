// Millisecond clock of the process: monotonic, unaffected by changes of the wall-clock time.
#pragma once

#include <cstdint>

namespace Platform
{

// Milliseconds since an arbitrary fixed point (CLOCK_MONOTONIC); wraps like a 32-bit tick count.
uint32_t GetTickCount();

// The same clock at full width, for time-outs that must not wrap.
uint64_t GetTickCount64();

// Milliseconds the machine has spent asleep (suspended or hibernated) since it started: the boot-time
// clock counts them, the monotonic one stands still meanwhile. It grows only across a sleep.
uint64_t GetSuspendedMilliseconds();

// Suspends the calling thread for at least the given milliseconds (0 yields).
void Sleep(uint32_t milliseconds);

} // namespace Platform
