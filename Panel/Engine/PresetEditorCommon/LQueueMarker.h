// A task that sets an event when it runs: queued on a pool that runs its tasks one at a time in the
// order they came, it says that every task queued before it has run.
#pragma once

#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LThreadPool.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"

#include <cstdint>
#include <utility>

namespace Orb
{

class LQueueMarker : public LThreadWorker
{
public:
    explicit LQueueMarker(ConstRCPtr<LEvent> reached) : mReached(std::move(reached)) {}
    int32_t DoWork(const ConstRCPtr<LRefCountedObject>&) override { return mReached->Set() ? 0 : E_FAIL; }

    // Queues a marker on the pool and waits for it: true when every task queued before it had run within
    // the time-out.
    static bool WaitThrough(LThreadPool& pool, uint32_t timeoutMilliseconds)
    {
        const ConstRCPtr<LEvent> reached = LEvent::Create();
        pool.QueueWork(ConstRCPtr<LThreadWorker>(new LQueueMarker(reached)), nullptr, ThreadPriorityNormal);
        return reached->Wait(timeoutMilliseconds) == WaitSignalled;
    }

private:
    const ConstRCPtr<LEvent> mReached;
};

} // namespace Orb
