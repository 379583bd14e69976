// The framework's lock: re-entrant for the thread that holds it (a thread that enters twice leaves
// twice), entered and left through the scoped MutexLock.
#pragma once

#include "Platform/Kernel/RecursiveMutex.h"

namespace Orb
{

class Mutex
{
public:
    Mutex() = default;
    virtual ~Mutex() = default;

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // The explicit pair, for the class that owns the mutex; everyone else uses MutexLock.
    void Enter() { mLock.Lock(); }
    void Leave() { mLock.Unlock(); }
    bool TryEnter() { return mLock.TryLock(); }

    // Standard lockable names, so the standard lock holders work too.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    Platform::RecursiveMutex mLock;
};

// Holds the mutex from construction to destruction, also when an exception passes. A null mutex
// locks nothing (containers given no lock are used from one thread only).
class MutexLock
{
public:
    explicit MutexLock(Mutex* mutex) : mMutex(mutex)
    {
        if (mMutex != nullptr)
            mMutex->Enter();
    }
    explicit MutexLock(Mutex& mutex) : MutexLock(&mutex) {}
    ~MutexLock()
    {
        if (mMutex != nullptr)
            mMutex->Leave();
    }

    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex* mMutex;
};

} // namespace Orb
