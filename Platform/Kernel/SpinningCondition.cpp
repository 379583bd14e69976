/*
 * Spins on the notification counter without the lock, pausing the processor, until it changes or
 * the limit passes.
 */
#include "Platform/Kernel/SpinningCondition.h"

namespace Platform
{

namespace
{

inline void PauseProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

bool SpinningCondition::Spin(std::unique_lock<std::mutex>& lock, std::chrono::nanoseconds limit)
{
    // Read while the caller still holds the lock, so any notify after the unlock changes the
    // counter.
    const uint64_t seen = mNotifications.load(std::memory_order_acquire);
    const auto end = std::chrono::steady_clock::now() + limit;
    lock.unlock();
    bool notified = false;
    while (!notified)
    {
        // The clock is read only once every 32 pauses, so a spin may overrun its limit by that
        // many.
        for (int i = 0; i < 32 && !notified; ++i)
        {
            PauseProcessor();
            notified = mNotifications.load(std::memory_order_acquire) != seen;
        }
        if (!notified && std::chrono::steady_clock::now() >= end)
            break;
    }
    lock.lock();
    return notified;
}

} // namespace Platform
