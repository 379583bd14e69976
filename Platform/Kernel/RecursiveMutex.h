// A mutual-exclusion lock that the thread holding it may enter again; it is free once every entry has
// been left. Usable with std::lock_guard and std::unique_lock.
#pragma once

#include <mutex>

namespace Platform
{

class RecursiveMutex
{
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void Lock() { mMutex.lock(); }
    bool TryLock() { return mMutex.try_lock(); }
    void Unlock() { mMutex.unlock(); }

    // Standard lockable names.
    void lock() { Lock(); }
    bool try_lock() { return TryLock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex mMutex;
};

} // namespace Platform
