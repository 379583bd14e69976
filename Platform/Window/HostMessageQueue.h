// Host messages waiting for the event loop, in order; any thread may add to it.
#pragma once

#include "Platform/Window/HostMessage.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>

namespace Platform
{

class HostMessageQueue
{
public:
    void Push(HostMessage message)
    {
        std::lock_guard lock(mLock);
        mMessages.push_back(std::move(message));
        mCount.store(mMessages.size(), std::memory_order_release);
    }
    // Takes the oldest message; false when none waits. An empty queue is seen without the lock, so the
    // loop asking several times a pass leaves it to the posting threads.
    bool Pop(HostMessage& message)
    {
        if (IsEmpty())
            return false;
        std::lock_guard lock(mLock);
        if (mMessages.empty())
            return false;
        message = std::move(mMessages.front());
        mMessages.pop_front();
        mCount.store(mMessages.size(), std::memory_order_release);
        return true;
    }
    // A push finished before the call is seen; one under way is not, and its poster wakes the loop.
    bool IsEmpty() const { return mCount.load(std::memory_order_acquire) == 0; }

private:
    std::mutex mLock;
    std::deque<HostMessage> mMessages;
    std::atomic<size_t> mCount{0};
};

} // namespace Platform
