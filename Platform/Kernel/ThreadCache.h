// Keeps the system threads of finished tasks parked and runs the next task on one of them instead of on
// a new system thread: a MIDI transfer starts and ends several threads each time, and making and ending
// those system threads cost more than the transfer's own work. A parked thread blocks on a condition
// variable (after a poll of up to 20 microseconds for a task handed over at once) and then uses no
// processor time; at most the cache's limit of them are kept, the others end.
//
// Each task starts as on a new thread of the thread that started it: with that thread's nice value and
// signal mask, and with errno cleared. Thread-local variables keep their values from an earlier task on
// the same system thread and are destroyed when the system thread ends (when it is not parked again,
// when the cache closes, or at process exit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform
{

class ThreadCache
{
public:
    // What one start runs on a system thread.
    class Task
    {
    public:
        virtual ~Task() = default;
        // The task's work.
        virtual void Run() = 0;
        // Called after Run once the system thread is parked again (or known to end), so that a start
        // made as soon as the task is seen as over can find that system thread waiting.
        virtual void Finished() = 0;
    };

    // How many idle system threads the process's cache keeps.
    static constexpr size_t ProcessParkedLimit = 16;

    explicit ThreadCache(size_t parkedLimit);
    // Closes the cache. Tasks still running finish on their own; their system threads then end.
    ~ThreadCache();

    ThreadCache(const ThreadCache&) = delete;
    ThreadCache& operator=(const ThreadCache&) = delete;

    // The process's cache, closed at process exit; never destroyed, so a thread started or ending
    // during the exit still finds it.
    static ThreadCache& Process();

    // Runs the task on a parked system thread, or on a new one. False when no system thread could be
    // made; the task is then dropped without running.
    bool Start(std::shared_ptr<Task> task);

    // Makes sure at least this many system threads (no more than the cache's limit) are parked for
    // starts from a thread of the caller's nice value, making the missing ones; they count as parked at
    // once, so the starts right after this call find them. Answers how many it made; 0 once the cache is
    // closed or when the caller's nice value cannot be read. For a caller that is about to start several
    // threads while the threads of its previous starts are still on their way back.
    size_t Reserve(size_t count);

    // Ends the parked system threads (waiting for each) and parks none from now on. Starts still work,
    // each on a system thread of its own.
    void Close();

    // System threads made so far.
    uint64_t GetCreatedCount() const;
    // System threads parked now.
    size_t GetParkedCount() const;
    // Waits until at least this many system threads are parked; false when the time-out came first.
    bool WaitForParked(size_t count, uint32_t timeoutMilliseconds) const;

private:
    struct Core;
    struct Worker;
    struct Launch;
    static void* Entry(void* argument);
    // Runs the task, if any, and then the tasks handed to the worker while it is parked; without a task
    // the worker starts parked (reserved).
    static void Serve(const std::shared_ptr<Core>& core, Worker* worker, std::shared_ptr<Task> task);

    std::shared_ptr<Core> mCore;
};

} // namespace Platform
