#include "Platform/Kernel/Thread.h"

#include "Platform/Kernel/SpinningCondition.h"
#include "Platform/Kernel/ThreadCache.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace Platform
{

// Shared between the object and the system thread, so that either may go first.
struct Thread::State final : ThreadCache::Task
{
    void Run() override;
    void Finished() override;

    std::mutex lock;
    SpinningCondition changed;
    std::function<uint32_t()> body;
    pid_t systemId = 0;
    std::thread::id threadId;
    bool running = false; // the thread has published its ids and waits at the gate
    bool resumed = false;
    bool abandoned = false; // destroyed before Resume: end without running the body
    // The routine has returned (or was dropped): the system thread is no longer this thread's and may
    // soon run another routine, so its ids name this thread no more.
    bool released = false;
    bool ended = false;
    uint32_t exitCode = 0;
    bool priorityApplied = false;
    int32_t appliedLevel = ThreadPriorityNormal;
    // The creating thread's nice value, which a new thread starts with; unknown when it could not be read.
    bool inheritedKnown = false;
    int inheritedNice = 0;
};

namespace
{

bool NiceValueForLevel(int32_t level, int& nice)
{
    switch (level)
    {
    case ThreadPriorityIdle:
        nice = 19;
        return true;
    case ThreadPriorityLowest:
        nice = 10;
        return true;
    case ThreadPriorityBelowNormal:
        nice = 5;
        return true;
    case ThreadPriorityNormal:
        nice = 0;
        return true;
    case ThreadPriorityAboveNormal:
        nice = -5;
        return true;
    case ThreadPriorityHighest:
        nice = -10;
        return true;
    case ThreadPriorityTimeCritical:
        nice = -20;
        return true;
    default:
        return false;
    }
}

} // namespace

Thread::Thread(Routine routine, void* argument)
    : Thread(routine == nullptr ? std::function<uint32_t()>()
                                : [routine, argument] { return routine(argument); })
{
}

Thread::Thread(std::function<uint32_t()> body)
{
    if (!body)
        return;
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    errno = 0;
    state->inheritedNice = getpriority(PRIO_PROCESS, 0);
    state->inheritedKnown = errno == 0;
    if (!ThreadCache::Process().Start(state))
        return;
    // Not waited for here: a thread made on the way of a transfer would hold it up until the scheduler
    // first runs it. SetPriority, the one operation that needs the thread's ids, waits for them.
    mState = std::move(state);
}

Thread::~Thread()
{
    if (!mState)
        return;
    {
        std::lock_guard guard(mState->lock);
        if (!mState->resumed)
            mState->abandoned = true;
    }
    mState->changed.notify_all();
}

void Thread::State::Run()
{
    std::function<uint32_t()> routine;
    {
        std::unique_lock guard(lock);
        systemId = static_cast<pid_t>(syscall(SYS_gettid));
        threadId = std::this_thread::get_id();
        running = true;
        changed.notify_all();
        changed.wait(guard, [this] { return resumed || abandoned; });
        routine = std::move(body);
        if (abandoned)
        {
            released = true;
            return;
        }
    }
    const uint32_t code = routine();
    // Whatever the routine captured is released before anyone can see the thread as ended.
    routine = nullptr;
    std::lock_guard guard(lock);
    exitCode = code;
    released = true;
}

void Thread::State::Finished()
{
    {
        std::lock_guard guard(lock);
        ended = true;
    }
    changed.notify_all();
}

uint32_t Thread::Resume()
{
    if (!mState)
        return WaitFailed;
    uint32_t previousCount;
    {
        std::lock_guard guard(mState->lock);
        previousCount = mState->resumed ? 0u : 1u;
        mState->resumed = true;
    }
    mState->changed.notify_all();
    return previousCount;
}

bool Thread::SetPriority(int32_t level)
{
    int nice;
    if (!mState || !NiceValueForLevel(level, nice))
        return false;
    // Under the lock the thread cannot pass its end, so its system id still names it.
    std::unique_lock guard(mState->lock);
    if (mState->priorityApplied && mState->appliedLevel == level && !mState->released)
        return true;
    // A thread not yet run has the creator's nice value: asking for that one changes nothing, and needs
    // no wait for the thread's ids.
    if (!mState->running && !mState->priorityApplied && mState->inheritedKnown &&
        nice == mState->inheritedNice)
    {
        mState->priorityApplied = true;
        mState->appliedLevel = level;
        return true;
    }
    mState->changed.wait(guard, [this] { return mState->running; });
    if (mState->released)
        return false;
    if (mState->priorityApplied && mState->appliedLevel == level)
        return true;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(mState->systemId), nice) != 0)
        return false;
    mState->priorityApplied = true;
    mState->appliedLevel = level;
    return true;
}

bool Thread::SetPriorityBoost(bool)
{
    return mState != nullptr;
}

bool Thread::HasEnded() const
{
    if (!mState)
        return false;
    std::lock_guard guard(mState->lock);
    return mState->ended;
}

bool Thread::Join(uint32_t timeoutMilliseconds)
{
    if (!mState)
        return false;
    std::unique_lock guard(mState->lock);
    auto hasEnded = [this] { return mState->ended; };
    if (timeoutMilliseconds == WaitForever)
    {
        mState->changed.wait(guard, hasEnded);
        return true;
    }
    return mState->changed.wait_for(guard, std::chrono::milliseconds(timeoutMilliseconds), hasEnded);
}

bool Thread::IsCurrentThread() const
{
    if (!mState)
        return false;
    std::lock_guard guard(mState->lock);
    return !mState->released && mState->threadId == std::this_thread::get_id();
}

uint32_t Thread::GetExitCode() const
{
    if (!mState)
        return 0;
    std::lock_guard guard(mState->lock);
    return mState->exitCode;
}

} // namespace Platform
