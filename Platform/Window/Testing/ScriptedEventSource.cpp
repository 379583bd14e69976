/*
 * Keeps script steps sorted by how far each lies ahead of the manual clock, and moves the due ones
 * into the message queue, or runs their actions, whenever the loop polls, checks or waits. Wait
 * moves the clock forward instead of sleeping. Steps are guarded by mLock while the queue locks
 * itself, so actions run with mLock released and may add further steps.
 */
#include "Platform/Window/Testing/ScriptedEventSource.h"

#include <algorithm>

namespace Platform
{

namespace
{
// Signed distance that stays right across the 32-bit wrap: due 5 and now 0xFFFFFFFE give 7.
int32_t Until(uint32_t due, uint32_t now)
{
    return static_cast<int32_t>(due - now);
}
} // namespace

void ScriptedEventSource::Post(HostMessage message)
{
    mQueue.Push(std::move(message));
}

void ScriptedEventSource::PostAt(uint32_t time, HostMessage message)
{
    std::lock_guard lock(mLock);
    const uint32_t now = mClock.NowMilliseconds();
    // Ordering by distance from now keeps steps past a wrap in place; upper_bound puts a new step
    // after all steps of equal distance.
    auto at =
        std::upper_bound(mSteps.begin(), mSteps.end(), time,
                         [now](uint32_t t, const Step& s) { return Until(t, now) < Until(s.time, now); });
    mSteps.insert(at, Step{time, std::move(message), {}});
}

void ScriptedEventSource::CallAt(uint32_t time, std::function<void()> action)
{
    std::lock_guard lock(mLock);
    const uint32_t now = mClock.NowMilliseconds();
    auto at =
        std::upper_bound(mSteps.begin(), mSteps.end(), time,
                         [now](uint32_t t, const Step& s) { return Until(t, now) < Until(s.time, now); });
    mSteps.insert(at, Step{time, {}, std::move(action)});
}

void ScriptedEventSource::QueueQuit()
{
    HostMessage quit;
    quit.kind = HostMessageKind::Quit;
    quit.quitCode = ExhaustedQuitCode;
    mQueue.Push(std::move(quit));
}

void ScriptedEventSource::RunDueSteps()
{
    for (;;)
    {
        Step step;
        {
            std::lock_guard lock(mLock);
            if (mSteps.empty() || Until(mSteps.front().time, mClock.NowMilliseconds()) > 0)
                break;
            // Taken out under the lock but run after it is released, so an action can call PostAt
            // or CallAt without deadlocking on the mutex.
            step = std::move(mSteps.front());
            mSteps.erase(mSteps.begin());
        }
        if (step.action)
            step.action();
        else
            mQueue.Push(std::move(step.message));
    }
    // Checked after the steps, so messages due at the end time are queued before the quit; mEnded
    // keeps it to one quit.
    if (mHaveEnd && !mEnded && Until(mEndTime, mClock.NowMilliseconds()) <= 0)
    {
        mEnded = true;
        QueueQuit();
    }
}

bool ScriptedEventSource::Poll(HostMessage& message)
{
    RunDueSteps();
    return mQueue.Pop(message);
}

bool ScriptedEventSource::HasPending()
{
    RunDueSteps();
    return !mQueue.IsEmpty();
}

void ScriptedEventSource::Wait(uint32_t timeoutMilliseconds)
{
    mWaits.push_back(timeoutMilliseconds);
    if (HasPending())
        return;
    const uint32_t now = mClock.NowMilliseconds();
    // The clock moves to the earliest of the time-out, the next step and the end; max with 0 keeps
    // a distance that is not positive from wrapping round to a huge advance.
    uint32_t advance = timeoutMilliseconds;
    {
        std::lock_guard lock(mLock);
        if (!mSteps.empty())
            advance = std::min<uint32_t>(advance,
                                         static_cast<uint32_t>(std::max(Until(mSteps.front().time, now), 0)));
    }
    if (mHaveEnd && !mEnded)
        advance = std::min<uint32_t>(advance, static_cast<uint32_t>(std::max(Until(mEndTime, now), 0)));
    // Stays WaitForever only when the loop asked to wait for ever and no step or end lies ahead.
    if (advance == WaitForever)
    {
        // Nothing will ever come: end the loop rather than hang the test.
        QueueQuit();
        return;
    }
    mClock.Advance(advance);
    // Steps the advance reached are queued before Wait returns, as a real wait would return with
    // events.
    RunDueSteps();
}

} // namespace Platform
