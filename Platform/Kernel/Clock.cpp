#include "Platform/Kernel/Clock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace Platform
{

uint64_t GetTickCount64()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

uint64_t GetSuspendedMilliseconds()
{
    // The two clocks cannot be read at once: the boot-time clock is read between two reads of the
    // monotonic one, and again when the thread was held up between them (a preempted or stopped
    // thread would otherwise make a pause look like a sleep).
    constexpr int64_t kNanosecondsPerMillisecond = 1000000;
    const auto read = [](clockid_t clock)
    {
        timespec now{};
        clock_gettime(clock, &now);
        return int64_t(now.tv_sec) * 1000 * kNanosecondsPerMillisecond + now.tv_nsec;
    };
    int64_t asleep = 0;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int64_t before = read(CLOCK_MONOTONIC);
        const int64_t boot = read(CLOCK_BOOTTIME);
        const int64_t after = read(CLOCK_MONOTONIC);
        asleep = boot - after;
        if (after - before < kNanosecondsPerMillisecond)
            break;
    }
    return asleep > 0 ? uint64_t(asleep / kNanosecondsPerMillisecond) : 0;
}

uint32_t GetTickCount()
{
    return static_cast<uint32_t>(GetTickCount64());
}

void Sleep(uint32_t milliseconds)
{
    if (milliseconds == 0)
    {
        sched_yield();
        return;
    }
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

} // namespace Platform
