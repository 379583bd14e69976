#include "Platform/Kernel/Event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace Platform
{

// One thread waiting on several events: every event it waits on pokes it on Set, and the thread then
// looks at the events again in index order. Lock order is event, then waiter.
struct Event::Waiter
{
    std::mutex lock;
    std::condition_variable poked;
    bool wasPoked = false;
};

namespace
{

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point DeadlineAfter(uint32_t timeoutMilliseconds)
{
    return SteadyClock::now() + std::chrono::milliseconds(timeoutMilliseconds);
}

} // namespace

Event::Event(EventReset reset) : mAutoReset(reset == EventReset::Automatic) {}

Event::~Event() = default;

void Event::Set()
{
    std::lock_guard guard(mLock);
    if (mSignalled)
        return;
    mSignalled = true;
    if (mAutoReset)
        mSignalledChanged.notify_one();
    else
        mSignalledChanged.notify_all();
    // Poked under our lock: a waiter unregisters under it too, so the pointer is still valid here.
    for (Waiter* waiter : mWaiters)
    {
        {
            std::lock_guard waiterGuard(waiter->lock);
            waiter->wasPoked = true;
        }
        waiter->poked.notify_one();
    }
}

void Event::Reset()
{
    std::lock_guard guard(mLock);
    mSignalled = false;
}

bool Event::IsSignalled() const
{
    std::lock_guard guard(mLock);
    return mSignalled;
}

bool Event::ConsumeLocked()
{
    if (!mSignalled)
        return false;
    if (mAutoReset)
        mSignalled = false;
    return true;
}

uint32_t Event::Wait(uint32_t timeoutMilliseconds)
{
    std::unique_lock guard(mLock);
    auto isSignalled = [this] { return mSignalled; };
    // A look without a wait: no sleep, not even an expired one.
    if (timeoutMilliseconds == 0)
        return ConsumeLocked() ? WaitSignalled : WaitTimedOut;
    if (timeoutMilliseconds == WaitForever)
        mSignalledChanged.wait(guard, isSignalled);
    else if (!mSignalledChanged.wait_until(guard, DeadlineAfter(timeoutMilliseconds), isSignalled))
        return WaitTimedOut;
    ConsumeLocked();
    return WaitSignalled;
}

void Event::AddWaiter(Waiter* waiter)
{
    std::lock_guard guard(mLock);
    mWaiters.push_back(waiter);
}

void Event::RemoveWaiter(Waiter* waiter)
{
    std::lock_guard guard(mLock);
    auto found = std::find(mWaiters.begin(), mWaiters.end(), waiter);
    if (found != mWaiters.end())
        mWaiters.erase(found);
}

uint32_t Event::WaitAny(std::span<Event* const> events, uint32_t timeoutMilliseconds)
{
    if (events.empty() || events.size() > MaximumWaitObjects)
        return WaitFailed;
    for (size_t i = 0; i < events.size(); ++i)
    {
        if (events[i] == nullptr ||
            std::find(events.begin(), events.begin() + i, events[i]) != events.begin() + i)
            return WaitFailed;
    }

    auto consumeLowest = [&events]() -> uint32_t
    {
        for (size_t i = 0; i < events.size(); ++i)
        {
            std::lock_guard guard(events[i]->mLock);
            if (events[i]->ConsumeLocked())
                return WaitSignalled + static_cast<uint32_t>(i);
        }
        return WaitTimedOut;
    };

    uint32_t result = consumeLowest();
    if (result != WaitTimedOut || timeoutMilliseconds == 0)
        return result;

    // Registered before the next look, so a Set between that look and the sleep is not missed.
    Waiter waiter;
    for (Event* event : events)
        event->AddWaiter(&waiter);

    const bool forever = timeoutMilliseconds == WaitForever;
    const auto deadline = forever ? SteadyClock::time_point::max() : DeadlineAfter(timeoutMilliseconds);
    for (;;)
    {
        result = consumeLowest();
        if (result != WaitTimedOut)
            break;
        std::unique_lock guard(waiter.lock);
        auto wasPoked = [&waiter] { return waiter.wasPoked; };
        if (forever)
            waiter.poked.wait(guard, wasPoked);
        else if (!waiter.poked.wait_until(guard, deadline, wasPoked))
        {
            guard.unlock();
            // A signal that arrived exactly at the deadline still counts.
            result = consumeLowest();
            break;
        }
        waiter.wasPoked = false;
    }

    for (Event* event : events)
        event->RemoveWaiter(&waiter);
    return result;
}

} // namespace Platform
