// A task that sets an event when it runs: queued on a pool that runs its tasks one at a time in the
// order they came, it says that every task queued before it has run.
#pragma once

#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"

#include <utility>

namespace Orb
{

class LQueueMarker : public LThreadWorker
{
public:
    explicit LQueueMarker(ConstRCPtr<LEvent> reached) : mReached(std::move(reached)) {}
    int32_t DoWork(const ConstRCPtr<LRefCountedObject>&) override { return mReached->Set() ? 0 : E_FAIL; }

private:
    const ConstRCPtr<LEvent> mReached;
};

} // namespace Orb
