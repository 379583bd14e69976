// One dedicated thread that runs one fixed worker each time its gate event is set. Several sets before
// the thread wakes give one run, so the worker must finish all work waiting when it runs. The
// device-communication worker runs on it.
//
// The thread shares the gate, the worker, its parameters and the stop flag with this object, so a
// thread still in its worker when the stop time-out passes never reads freed memory.
#pragma once

#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"
#include "OrbFramework/Utilities/Threads/Thread.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <memory>

namespace Orb
{

class LEventGatedThreader : public virtual LRefCountedObject
{
public:
    // Starts the thread at the priority, waiting for the gate. Without a gate the thread only waits
    // to be stopped.
    LEventGatedThreader(const ConstRCPtr<LEvent>& gate, const ConstRCPtr<LThreadWorker>& worker,
                        const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority);
    // Sets the stop flag and the gate, and waits at most the stop time-out for the thread.
    ~LEventGatedThreader() override;

    // How long destruction waits for the thread: ThreadStopTimeoutMilliseconds unless changed.
    void SetStopTimeout(uint32_t timeoutMilliseconds) { mStopTimeout = timeoutMilliseconds; }

    static RCPtr<LEventGatedThreader> Create(const ConstRCPtr<LEvent>& gate,
                                             const ConstRCPtr<LThreadWorker>& worker,
                                             const ConstRCPtr<LRefCountedObject>& parameters,
                                             int32_t priority);

private:
    struct SharedState;
    static uint32_t RunLoop(SharedState& state);

    std::shared_ptr<SharedState> mState;
    uint32_t mStopTimeout = ThreadStopTimeoutMilliseconds;
    Thread mThread;
};

} // namespace Orb
