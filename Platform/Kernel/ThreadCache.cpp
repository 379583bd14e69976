#include "Platform/Kernel/ThreadCache.h"

#include "Platform/Kernel/SpinningCondition.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <iterator>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform
{

// Shared by the cache object and its system threads: a task still running when the cache goes keeps
// what its system thread touches afterwards.
struct ThreadCache::Core
{
    explicit Core(size_t limit) : parkedLimit(limit) {}

    const size_t parkedLimit;
    mutable std::mutex lock;
    std::vector<Worker*> parked; // the most recently parked last
    mutable std::condition_variable parkedMore;
    bool closed = false;
    std::atomic<uint64_t> created{0};
};

// One system thread of the cache. While parked it belongs to the cache (under the core's lock);
// while it runs a task, to itself.
struct ThreadCache::Worker
{
    SpinningCondition wake;
    std::shared_ptr<Task> task; // handed over under the core's lock
    sigset_t creatorMask{};     // the signal mask of the thread that started the task
    int nice = 0;               // the nice value the tasks it is handed start with
    pthread_t handle{};
    bool leave = false;
};

// What a new system thread is started with.
struct ThreadCache::Launch
{
    std::shared_ptr<Core> core;
    Worker* worker;
    std::shared_ptr<Task> task;
};

namespace
{

// Blocks every signal the system lets a thread block: a parked thread takes no process signal.
void BlockSignalsWhileParked()
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
}

constexpr int UnknownNice = std::numeric_limits<int>::min();

// The calling thread's nice value; false when it cannot be read (getpriority's -1 is a valid value, so
// only errno tells).
bool ReadNice(int& nice)
{
    errno = 0;
    nice = getpriority(PRIO_PROCESS, 0);
    return errno == 0;
}

// Settles the nice value a parked thread is reused with: the one its tasks started with when it can
// go back to it (raising a priority again needs privileges), else the one it has. False when the
// thread's nice value cannot be read.
bool SettleNice(int& nice)
{
    int now;
    if (!ReadNice(now))
        return false;
    if (now != nice && (nice == UnknownNice || setpriority(PRIO_PROCESS, 0, nice) != 0))
        nice = now;
    return true;
}

} // namespace

ThreadCache::ThreadCache(size_t parkedLimit) : mCore(std::make_shared<Core>(parkedLimit)) {}

ThreadCache::~ThreadCache()
{
    Close();
}

ThreadCache& ThreadCache::Process()
{
    struct ProcessCache
    {
        ProcessCache() : cache(new ThreadCache(ProcessParkedLimit))
        {
            // A copy of the process made by fork has none of the parked threads: its cache starts
            // empty. The ones it names are kept reachable, not waited for.
            pthread_atfork(
                [] { Instance().cache->mCore->lock.lock(); }, [] { Instance().cache->mCore->lock.unlock(); },
                []
                {
                    Core& core = *Instance().cache->mCore;
                    core.lock.unlock();
                    static auto* const leftInTheParent = new std::vector<Worker*>();
                    leftInTheParent->insert(leftInTheParent->end(), core.parked.begin(), core.parked.end());
                    core.parked.clear();
                });
        }
        // The parked threads end before the process does; later starts get threads of their own.
        ~ProcessCache() { cache->Close(); }

        static ProcessCache& Instance()
        {
            static ProcessCache instance;
            return instance;
        }

        ThreadCache* const cache; // never destroyed: threads ending during the exit still use it
    };
    return *ProcessCache::Instance().cache;
}

bool ThreadCache::Start(std::shared_ptr<Task> task)
{
    if (!task)
        return false;
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    int nice = 0;
    const bool niceKnown = ReadNice(nice);
    Core& core = *mCore;
    if (niceKnown)
    {
        std::lock_guard guard(core.lock);
        // The most recently parked first: its stack is the likeliest to be in the caches still.
        for (auto parked = core.parked.rbegin(); parked != core.parked.rend(); ++parked)
        {
            Worker* worker = *parked;
            if (worker->nice != nice)
                continue;
            core.parked.erase(std::next(parked).base());
            worker->task = std::move(task);
            worker->creatorMask = mask;
            // Under the lock: once it has the task, the worker may run it, end and be gone.
            worker->wake.notify_one();
            return true;
        }
    }
    auto worker = std::make_unique<Worker>();
    // A nice value that could not be read matches no start; the worker reads its own when it parks.
    worker->nice = niceKnown ? nice : UnknownNice;
    auto launch = std::make_unique<Launch>(Launch{mCore, worker.get(), std::move(task)});
    pthread_t handle;
    // A new system thread takes the creator's signal mask and nice value by itself.
    if (pthread_create(&handle, nullptr, &ThreadCache::Entry, launch.get()) != 0)
        return false;
    // Both belong to the new thread now.
    launch.release();
    worker.release();
    core.created.fetch_add(1);
    return true;
}

void* ThreadCache::Entry(void* argument)
{
    std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
    const std::shared_ptr<Core> core = std::move(launch->core);
    Worker* const worker = launch->worker;
    std::shared_ptr<Task> task = std::move(launch->task);
    launch.reset();
    Serve(core, worker, std::move(task));
    return nullptr;
}

void ThreadCache::Serve(const std::shared_ptr<Core>& core, Worker* worker, std::shared_ptr<Task> task)
{
    // A reserved worker was listed as parked, with its handle, by the thread that made it.
    if (task)
        worker->handle = pthread_self();
    for (;;)
    {
        if (task)
        {
            errno = 0;
            task->Run();
            bool parked = false;
            if (SettleNice(worker->nice))
            {
                BlockSignalsWhileParked();
                std::lock_guard guard(core->lock);
                if (!core->closed && core->parked.size() < core->parkedLimit)
                {
                    core->parked.push_back(worker);
                    parked = true;
                    core->parkedMore.notify_all();
                }
            }
            // Parked before the task counts as over: whoever waits for it may start the next one at once
            // and find this system thread.
            task->Finished();
            task.reset();
            if (!parked)
                break;
        }
        {
            std::unique_lock guard(core->lock);
            worker->wake.wait(guard, [worker] { return worker->task || worker->leave; });
            // Told to leave by Close, which waits for this thread and then lets the worker go.
            if (!worker->task)
                return;
            task = std::move(worker->task);
        }
        pthread_sigmask(SIG_SETMASK, &worker->creatorMask, nullptr);
    }
    // Not parked again: nobody waits for this thread.
    pthread_detach(pthread_self());
    delete worker;
}

size_t ThreadCache::Reserve(size_t count)
{
    int nice = 0;
    if (!ReadNice(nice))
        return 0;
    Core& core = *mCore;
    size_t missing = 0;
    {
        std::lock_guard guard(core.lock);
        if (core.closed)
            return 0;
        size_t matching = 0;
        for (const Worker* worker : core.parked)
            matching += worker->nice == nice ? 1 : 0;
        const size_t wanted = std::min(count, core.parkedLimit);
        missing = wanted > matching ? wanted - matching : 0;
    }
    // A reserved thread takes no signal from the start: it begins parked.
    sigset_t all;
    sigset_t creatorMask;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &creatorMask);
    size_t made = 0;
    for (; made < missing; ++made)
    {
        auto worker = std::make_unique<Worker>();
        worker->nice = nice;
        auto launch = std::make_unique<Launch>(Launch{mCore, worker.get(), nullptr});
        // Listed before the thread runs: a start handed the worker now finds the task once the thread
        // reaches its wait, and a close joins it by this handle.
        std::lock_guard guard(core.lock);
        if (core.closed || core.parked.size() >= core.parkedLimit)
            break;
        if (pthread_create(&worker->handle, nullptr, &ThreadCache::Entry, launch.get()) != 0)
            break;
        launch.release();
        core.parked.push_back(worker.release());
        core.created.fetch_add(1);
        core.parkedMore.notify_all();
    }
    pthread_sigmask(SIG_SETMASK, &creatorMask, nullptr);
    return made;
}

void ThreadCache::Close()
{
    std::vector<Worker*> leaving;
    {
        std::lock_guard guard(mCore->lock);
        mCore->closed = true;
        leaving.swap(mCore->parked);
        for (Worker* worker : leaving)
        {
            worker->leave = true;
            worker->wake.notify_one();
        }
    }
    for (Worker* worker : leaving)
    {
        pthread_join(worker->handle, nullptr);
        delete worker;
    }
}

uint64_t ThreadCache::GetCreatedCount() const
{
    return mCore->created.load();
}

size_t ThreadCache::GetParkedCount() const
{
    std::lock_guard guard(mCore->lock);
    return mCore->parked.size();
}

bool ThreadCache::WaitForParked(size_t count, uint32_t timeoutMilliseconds) const
{
    std::unique_lock guard(mCore->lock);
    return mCore->parkedMore.wait_for(guard, std::chrono::milliseconds(timeoutMilliseconds),
                                      [&] { return mCore->parked.size() >= count; });
}

} // namespace Platform
