/*
 * Forwards every operation of the framework's Thread to the platform thread it owns and adds
 * nothing. The routine or function object goes straight to that thread's constructor.
 */
#include "OrbFramework/Utilities/Threads/Thread.h"

#include <utility>

namespace Orb
{

Thread::Thread(Routine routine, void* argument) : mThread(routine, argument) {}

Thread::Thread(std::function<uint32_t()> body) : mThread(std::move(body)) {}

// Defaulted, so the platform thread's own destructor decides what happens to a thread still
// running.
Thread::~Thread() = default;

uint32_t Thread::Resume()
{
    return mThread.Resume();
}

bool Thread::SetPriority(int32_t level)
{
    return mThread.SetPriority(level);
}

bool Thread::SetPriorityBoost(bool enable)
{
    return mThread.SetPriorityBoost(enable);
}

bool Thread::HasEnded() const
{
    return mThread.HasEnded();
}

bool Thread::Join(uint32_t timeoutMilliseconds)
{
    return mThread.Join(timeoutMilliseconds);
}

bool Thread::IsCurrentThread() const
{
    return mThread.IsCurrentThread();
}

} // namespace Orb
