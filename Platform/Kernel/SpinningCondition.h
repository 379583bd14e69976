// A condition variable whose waiters look at their condition for a short while before they sleep.
//
// A hand-over between threads that answer each other within microseconds (a command to a MIDI delivery
// thread and its acknowledgement, a pooled thread handed its next task) costs far more in sleeping and
// being woken than in the work handed over: each sleep is a system call, each wake-up another and an
// interrupt to the processor the sleeper was on, and on a virtual machine every one of those may wait for
// the host. A waiter here first polls a counter that every notification advances, up to SpinLimit, and
// sleeps on the condition variable only when nothing was notified in that time; a notifier whose waiter is
// still polling makes no system call at all. Waits that last longer cost one SpinLimit of processor time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Platform
{

class SpinningCondition
{
public:
    // How long a waiter polls before it sleeps, unless the condition is made with another limit. Most
    // hand-overs of a MIDI transfer come within it; a longer poll catches a few more on an idle machine,
    // but on a busy one the polling threads take the processors from the very threads they wait for.
    static constexpr std::chrono::microseconds SpinLimit{20};

    explicit SpinningCondition(std::chrono::microseconds spinLimit = SpinLimit) : mSpinLimit(spinLimit) {}
    SpinningCondition(const SpinningCondition&) = delete;
    SpinningCondition& operator=(const SpinningCondition&) = delete;

    void notify_one() noexcept
    {
        mNotifications.fetch_add(1, std::memory_order_release);
        mCondition.notify_one();
    }
    void notify_all() noexcept
    {
        mNotifications.fetch_add(1, std::memory_order_release);
        mCondition.notify_all();
    }

    template <class Predicate> void wait(std::unique_lock<std::mutex>& lock, Predicate ready)
    {
        if (ready() || (Spin(lock, mSpinLimit) && ready()))
            return;
        mCondition.wait(lock, ready);
    }

    template <class Clock, class Duration, class Predicate>
    bool wait_until(std::unique_lock<std::mutex>& lock,
                    const std::chrono::time_point<Clock, Duration>& deadline, Predicate ready)
    {
        if (ready())
            return true;
        const auto left = deadline - Clock::now();
        if (left <= left.zero())
            return false;
        const auto spin = left < mSpinLimit ? std::chrono::duration_cast<std::chrono::nanoseconds>(left)
                                            : std::chrono::nanoseconds(mSpinLimit);
        if (Spin(lock, spin) && ready())
            return true;
        return mCondition.wait_until(lock, deadline, ready);
    }

    template <class Rep, class Period, class Predicate>
    bool wait_for(std::unique_lock<std::mutex>& lock, const std::chrono::duration<Rep, Period>& timeout,
                  Predicate ready)
    {
        return wait_until(lock, std::chrono::steady_clock::now() + timeout, ready);
    }

private:
    // Polls, without the lock, until a notification comes or the time given passes; holds the lock again
    // on return. True when a notification came.
    bool Spin(std::unique_lock<std::mutex>& lock, std::chrono::nanoseconds limit);

    const std::chrono::microseconds mSpinLimit;
    std::condition_variable mCondition;
    std::atomic<uint64_t> mNotifications{0};
};

} // namespace Platform
