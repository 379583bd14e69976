// A thread that is created held at a start gate and runs its routine only after Resume, with a join
// that gives up after a time-out and best-effort priorities. Destroying the object never waits for
// nor stops a running thread; a thread that was never resumed ends without running its routine.
// The routine runs on a system thread of the process's ThreadCache: once a thread has ended, its system
// thread may run the routine of a later Thread.
#pragma once

#include "Platform/Kernel/WaitResult.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform
{

// Priority levels of the framework's threads, best effort on this system (mapped to nice values;
// raising a priority needs privileges and may fail).
enum ThreadPriority : int32_t
{
    ThreadPriorityIdle = -15,
    ThreadPriorityLowest = -2,
    ThreadPriorityBelowNormal = -1,
    ThreadPriorityNormal = 0,
    ThreadPriorityAboveNormal = 1,
    ThreadPriorityHighest = 2,
    ThreadPriorityTimeCritical = 15
};

class Thread
{
public:
    using Routine = uint32_t (*)(void* argument);

    Thread(Routine routine, void* argument);
    // The function object is destroyed on the thread, before the thread counts as ended.
    explicit Thread(std::function<uint32_t()> body);
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the system could not create the thread; every operation then fails.
    bool IsValid() const { return mState != nullptr; }

    // Opens the start gate. Answers the previous suspend count: 1 the first time, 0 afterwards;
    // WaitFailed for an invalid thread.
    uint32_t Resume();

    // One of the ThreadPriority levels; false for other values, an ended or invalid thread (or one whose
    // routine has returned), or when the system refuses.
    bool SetPriority(int32_t level);

    // The system has no dynamic priority boost: accepted and ignored for a valid thread.
    bool SetPriorityBoost(bool enable);

    // True once the routine has returned.
    bool HasEnded() const;

    // Waits for the routine to return: true when it did within the time-out (WaitForever for no limit).
    bool Join(uint32_t timeoutMilliseconds);

    // True when called on this thread while its routine runs (a join from the thread itself could only
    // time out); false once the routine has returned, also on the system thread it ran on.
    bool IsCurrentThread() const;

    // The routine's result, valid after the thread has ended.
    uint32_t GetExitCode() const;

private:
    struct State;

    std::shared_ptr<State> mState;
};

} // namespace Platform
