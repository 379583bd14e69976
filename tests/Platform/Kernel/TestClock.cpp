// The time the machine has spent asleep, as the boot-time and monotonic clocks tell it: it lies within
// the time since the machine started, and while the machine is awake it stands still, read after read,
// also while the monotonic clock moves on.
#include "Platform/Kernel/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <time.h>

namespace
{

uint64_t BootTimeMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

TEST(Clock, TheTimeAsleepStandsStillWhileTheMachineIsAwake)
{
    const uint64_t first = Platform::GetSuspendedMilliseconds();
    EXPECT_LE(first, BootTimeMilliseconds());
    uint64_t lowest = first;
    uint64_t highest = first;
    const uint64_t start = Platform::GetTickCount64();
    // Many reads while the monotonic clock moves on by a few milliseconds.
    for (int read = 0; read < 20000 || Platform::GetTickCount64() - start < 5; ++read)
    {
        const uint64_t asleep = Platform::GetSuspendedMilliseconds();
        lowest = std::min(lowest, asleep);
        highest = std::max(highest, asleep);
    }
    // A read may fall short by a rounding, far from anything that looks like a sleep.
    EXPECT_LE(highest - lowest, 2u);
}

} // namespace
