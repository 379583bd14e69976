// Host messages waiting for the event loop, in order; any thread may add to it.
#pragma once

#include "Platform/Window/HostMessage.h"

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
    }
    // Takes the oldest message; false when none waits.
    bool Pop(HostMessage& message)
    {
        std::lock_guard lock(mLock);
        if (mMessages.empty())
            return false;
        message = std::move(mMessages.front());
        mMessages.pop_front();
        return true;
    }
    bool IsEmpty() const
    {
        std::lock_guard lock(mLock);
        return mMessages.empty();
    }

private:
    mutable std::mutex mLock;
    std::deque<HostMessage> mMessages;
};

} // namespace Platform
