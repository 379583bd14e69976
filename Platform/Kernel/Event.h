// Auto-reset and manual-reset events with a wait on one event or on any of several.
// An auto-reset event releases one waiter per signal and clears itself; a manual-reset event stays
// signalled until it is reset.
#pragma once

#include "Platform/Kernel/SpinningCondition.h"
#include "Platform/Kernel/WaitResult.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace Platform
{

enum class EventReset
{
    Automatic,
    Manual
};

class Event
{
public:
    // Not signalled at construction.
    explicit Event(EventReset reset);
    ~Event();

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();

    // WaitSignalled when the event was (or became) signalled within the time-out, WaitTimedOut
    // otherwise. A successful wait on an auto-reset event consumes its signal.
    uint32_t Wait(uint32_t timeoutMilliseconds);

    // True while signalled, without consuming the signal of an auto-reset event.
    bool IsSignalled() const;

    bool IsAutoReset() const { return mAutoReset; }

    // Waits until any of the events is signalled. Answers WaitSignalled + i for the lowest index i
    // found signalled (consuming that event's signal when it is auto-reset; the others keep theirs),
    // WaitTimedOut, or WaitFailed for no events, more than MaximumWaitObjects, a null entry or the
    // same event twice.
    static uint32_t WaitAny(std::span<Event* const> events, uint32_t timeoutMilliseconds);

private:
    struct Waiter;

    // Under mLock: takes the signal if there is one.
    bool ConsumeLocked();
    void AddWaiter(Waiter* waiter);
    void RemoveWaiter(Waiter* waiter);

    const bool mAutoReset;
    mutable std::mutex mLock;
    SpinningCondition mSignalledChanged;
    bool mSignalled = false;
    // Multi-object waits currently registered on this event; each is told of every Set.
    std::vector<Waiter*> mWaiters;
};

} // namespace Platform
