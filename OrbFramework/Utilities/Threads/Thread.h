// An owned thread, created held at its start: the routine runs only after Resume, so the object that
// starts it can finish setting itself up first. Destroying it neither waits for nor stops the thread.
#pragma once

#include "OrbFramework/Utilities/Threads/ThreadConstants.h"
#include "Platform/Kernel/Thread.h"

#include <cstdint>
#include <functional>

namespace Orb
{

class Thread
{
public:
    using Routine = uint32_t (*)(void* argument);

    Thread(Routine routine, void* argument);
    // The function object lives on the thread and is destroyed there when the routine returns; runners
    // give it shared ownership of whatever the thread reads, so a late thread never reads freed memory.
    explicit Thread(std::function<uint32_t()> body);
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The previous suspend count (1 the first time, then 0); WaitFailed when the thread was not made.
    uint32_t Resume();
    // One of the ThreadPriority levels; best effort, callers ignore a refusal.
    bool SetPriority(int32_t level);
    bool SetPriorityBoost(bool enable);
    bool HasEnded() const;
    // True when the thread ended within the time-out.
    bool Join(uint32_t timeoutMilliseconds);
    bool IsCurrentThread() const;

private:
    Platform::Thread mThread;
};

} // namespace Orb
