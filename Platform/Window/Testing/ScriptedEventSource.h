// An event source that plays a script against a manual clock: messages queued at once or due at given
// times. Waiting moves the clock to the next due message or by the time-out, never sleeping; when the
// script is used up and the loop would wait for ever, it ends the loop with a quit.
#pragma once

#include "Platform/Window/EventSource.h"
#include "Platform/Window/HostMessageQueue.h"
#include "Platform/Window/Testing/ManualClock.h"

#include <functional>
#include <mutex>
#include <vector>

namespace Platform
{

class ScriptedEventSource : public EventSource
{
public:
    static constexpr int32_t ExhaustedQuitCode = -999;

    explicit ScriptedEventSource(ManualClock& clock) : mClock(clock) {}

    // Queued now.
    void Post(HostMessage message) override;
    // Due at the given time of the manual clock.
    void PostAt(uint32_t time, HostMessage message);
    // Runs when the clock reaches the time (the loop is then waiting): for script steps that call
    // into the program rather than post a message.
    void CallAt(uint32_t time, std::function<void()> action);
    // After this time the loop ends (a quit with ExhaustedQuitCode), even while timers keep waking it.
    void EndAt(uint32_t time)
    {
        mEndTime = time;
        mHaveEnd = true;
    }

    bool Poll(HostMessage& message) override;
    bool HasPending() override;
    void Wait(uint32_t timeoutMilliseconds) override;

    // Time-outs the loop asked for, in order (how long it meant to sleep).
    const std::vector<uint32_t>& GetWaits() const { return mWaits; }

private:
    struct Step
    {
        uint32_t time;
        HostMessage message;
        std::function<void()> action;
    };
    void RunDueSteps();

    ManualClock& mClock;
    void QueueQuit();

    // Guards the steps; the queue has its own lock.
    std::mutex mLock;
    HostMessageQueue mQueue;
    std::vector<Step> mSteps; // kept in time order, equal times in posting order
    std::vector<uint32_t> mWaits;
    uint32_t mEndTime = 0;
    bool mHaveEnd = false;
    bool mEnded = false;
};

} // namespace Platform
