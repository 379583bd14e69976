/*
 * Runs a worker on its own thread each time a gate event is signalled. The thread's lambda holds
 * its own shared_ptr to SharedState, so the gate, worker, parameters and stop flag outlive this
 * object if the thread overruns the stop time-out. The constructor fills that state and only then
 * resumes the thread, and the destructor sets the stop flag before the gate.
 */
#include "OrbFramework/Utilities/Threads/LEventGatedThreader.h"

#include "OrbFramework/Utilities/Threads/ThreadingDiagnostics.h"

#include <atomic>
#include <string>

namespace Orb
{

// Owned jointly by this object and the running thread; only stop is written after the thread
// starts, hence it alone is atomic.
struct LEventGatedThreader::SharedState
{
    ConstRCPtr<LEvent> gate;
    std::atomic<bool> stop{false};
    ConstRCPtr<LThreadWorker> worker;
    ConstRCPtr<LRefCountedObject> parameters;
};

LEventGatedThreader::LEventGatedThreader(const ConstRCPtr<LEvent>& gate,
                                         const ConstRCPtr<LThreadWorker>& worker,
                                         const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority)
    : mState(std::make_shared<SharedState>()), mThread([state = mState] { return RunLoop(*state); })
{
    // Everything the thread reads is in place before it is let go.
    mState->gate = gate ? gate : LEvent::Create();
    mState->worker = worker;
    mState->parameters = parameters;
    mThread.SetPriority(priority);
    mThread.SetPriorityBoost(false);
    mThread.Resume();
}

LEventGatedThreader::~LEventGatedThreader()
{
    // Stored before the gate is set, so the thread woken by that set finds stop true and leaves
    // without running the worker.
    mState->stop.store(true);
    mState->gate->Set();
    // A destructor running on the thread itself, as when the last reference drops inside the
    // worker, cannot join that thread, so it returns at once.
    if (mThread.IsCurrentThread() || mThread.Join(mStopTimeout))
        return;
    WriteThreadingDiagnostic("LEventGatedThreader: the thread did not end within " +
                             std::to_string(mStopTimeout) + " ms and is left to end on its own");
}

RCPtr<LEventGatedThreader> LEventGatedThreader::Create(const ConstRCPtr<LEvent>& gate,
                                                       const ConstRCPtr<LThreadWorker>& worker,
                                                       const ConstRCPtr<LRefCountedObject>& parameters,
                                                       int32_t priority)
{
    return RCPtr<LEventGatedThreader>(new LEventGatedThreader(gate, worker, parameters, priority));
}

uint32_t LEventGatedThreader::RunLoop(SharedState& state)
{
    while (!state.stop.load())
    {
        state.gate->Wait(WaitForever);
        // Checked again after each wake, because the destructor's own set of the gate also ends
        // the wait.
        if (state.stop.load())
            break;
        if (state.worker)
            LThreadWorker::Run(state.worker, state.parameters);
    }
    return 0;
}

} // namespace Orb
