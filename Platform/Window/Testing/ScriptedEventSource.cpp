#include "Platform/Window/Testing/ScriptedEventSource.h"

#include <algorithm>

namespace Platform
{

namespace
{
int32_t Until(uint32_t due, uint32_t now)
{
    return static_cast<int32_t>(due - now);
}
} // namespace

void ScriptedEventSource::Post(HostMessage message)
{
    std::lock_guard lock(mLock);
    mQueue.push_back(std::move(message));
}

void ScriptedEventSource::PostAt(uint32_t time, HostMessage message)
{
    std::lock_guard lock(mLock);
    auto at = std::upper_bound(
        mSteps.begin(), mSteps.end(), time,
        [this](uint32_t t, const Step& s)
        { return Until(t, mClock.NowMilliseconds()) < Until(s.time, mClock.NowMilliseconds()); });
    mSteps.insert(at, Step{time, std::move(message), {}});
}

void ScriptedEventSource::CallAt(uint32_t time, std::function<void()> action)
{
    std::lock_guard lock(mLock);
    auto at = std::upper_bound(
        mSteps.begin(), mSteps.end(), time,
        [this](uint32_t t, const Step& s)
        { return Until(t, mClock.NowMilliseconds()) < Until(s.time, mClock.NowMilliseconds()); });
    mSteps.insert(at, Step{time, {}, std::move(action)});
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
            step = std::move(mSteps.front());
            mSteps.erase(mSteps.begin());
            if (!step.action)
            {
                mQueue.push_back(std::move(step.message));
                continue;
            }
        }
        step.action();
    }
    if (mHaveEnd && !mEnded && Until(mEndTime, mClock.NowMilliseconds()) <= 0)
    {
        mEnded = true;
        HostMessage quit;
        quit.kind = HostMessageKind::Quit;
        quit.quitCode = ExhaustedQuitCode;
        std::lock_guard lock(mLock);
        mQueue.push_back(std::move(quit));
    }
}

bool ScriptedEventSource::Poll(HostMessage& message)
{
    RunDueSteps();
    std::lock_guard lock(mLock);
    if (mQueue.empty())
        return false;
    message = std::move(mQueue.front());
    mQueue.pop_front();
    return true;
}

bool ScriptedEventSource::HasPending()
{
    RunDueSteps();
    std::lock_guard lock(mLock);
    return !mQueue.empty();
}

void ScriptedEventSource::Wait(uint32_t timeoutMilliseconds)
{
    mWaits.push_back(timeoutMilliseconds);
    if (HasPending())
        return;
    const uint32_t now = mClock.NowMilliseconds();
    uint32_t advance = timeoutMilliseconds;
    {
        std::lock_guard lock(mLock);
        if (!mSteps.empty())
            advance = std::min<uint32_t>(advance,
                                         static_cast<uint32_t>(std::max(Until(mSteps.front().time, now), 0)));
    }
    if (mHaveEnd && !mEnded)
        advance = std::min<uint32_t>(advance, static_cast<uint32_t>(std::max(Until(mEndTime, now), 0)));
    if (advance == WaitForever)
    {
        // Nothing will ever come: end the loop rather than hang the test.
        HostMessage quit;
        quit.kind = HostMessageKind::Quit;
        quit.quitCode = ExhaustedQuitCode;
        std::lock_guard lock(mLock);
        mQueue.push_back(std::move(quit));
        return;
    }
    mClock.Advance(advance);
    RunDueSteps();
}

} // namespace Platform
