#include "OrbFramework/Utilities/Threads/RetriggerableThreader.h"

#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/ThreadingDiagnostics.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <atomic>
#include <string>
#include <string_view>

namespace Orb
{

struct RetriggerableThreader::SharedState
{
    Event wake{true};
    // Serialises the triggering side: the check of the flags and the hand-over of the references.
    std::mutex triggerLock;
    // Set by the triggering side before the wake event; cleared by the thread before it sets the
    // completion event. The references below change hands only while it is clear.
    std::atomic<bool> busy{false};
    std::atomic<bool> stopping{false};
    ConstRCPtr<LEvent> completion;
    ConstRCPtr<LThreadWorker> worker;
    ConstRCPtr<LRefCountedObject> parameters;
};

RetriggerableThreader::RetriggerableThreader() : RetriggerableThreader(WString()) {}

RetriggerableThreader::RetriggerableThreader(const WString& name)
    : mState(std::make_shared<SharedState>()), mName(name),
      mThread([state = mState] { return RunLoop(*state); })
{
    mThread.SetPriorityBoost(false);
    mThread.Resume();
}

RetriggerableThreader::~RetriggerableThreader()
{
    RequestStop();
    WaitUntilStopped(mStopTimeout);
}

uint32_t RetriggerableThreader::RunLoop(SharedState& state)
{
    // The flag is looked at only after a wake: a trigger handed over just before the stop still gets
    // its references dropped and its completion event set, on the same wake that ends the loop.
    for (;;)
    {
        state.wake.Wait(WaitForever);
        const bool stopping = state.stopping.load();
        if (!stopping && state.worker)
            LThreadWorker::Run(state.worker, state.parameters);
        state.parameters = nullptr;
        state.worker = nullptr;
        ConstRCPtr<LEvent> completion = std::move(state.completion);
        state.busy.store(false);
        if (completion)
            completion->Set();
        if (stopping)
            return 0;
    }
}

int32_t RetriggerableThreader::StartRun(const ConstRCPtr<LThreadWorker>& worker,
                                        const ConstRCPtr<LRefCountedObject>& parameters,
                                        const ConstRCPtr<LEvent>* completion, int32_t priority)
{
    SharedState& state = *mState;
    std::lock_guard guard(state.triggerLock);
    if (state.stopping.load())
        return E_FAIL;
    if (state.busy.load() && mThread.HasEnded())
        state.busy.store(false);
    if (state.busy.load())
        return E_FAIL;
    mThread.SetPriority(priority);
    state.worker = worker;
    state.parameters = parameters;
    if (completion != nullptr)
    {
        state.completion = *completion;
        if (state.completion)
            state.completion->Reset();
    }
    else
        state.completion = nullptr;
    state.busy.store(true);
    return state.wake.Set() ? S_OK : E_FAIL;
}

int32_t RetriggerableThreader::Trigger(const ConstRCPtr<LThreadWorker>& worker,
                                       const ConstRCPtr<LRefCountedObject>& parameters,
                                       const ConstRCPtr<LEvent>& completion, int32_t priority)
{
    return StartRun(worker, parameters, &completion, priority);
}

int32_t RetriggerableThreader::TriggerWithoutEvent(const ConstRCPtr<LThreadWorker>& worker,
                                                   const ConstRCPtr<LRefCountedObject>& parameters,
                                                   int32_t priority)
{
    return StartRun(worker, parameters, nullptr, priority);
}

bool RetriggerableThreader::IsBusy() const
{
    if (mState->busy.load() && mThread.HasEnded())
        mState->busy.store(false);
    return mState->busy.load();
}

WString RetriggerableThreader::ToString() const
{
    std::lock_guard guard(mNameLock);
    return mName;
}

void RetriggerableThreader::SetName(const WString& name)
{
    std::lock_guard guard(mNameLock);
    mName = name;
}

void RetriggerableThreader::RequestStop()
{
    {
        // Under the trigger lock: a trigger either completed its hand-over before, or sees the flag.
        std::lock_guard guard(mState->triggerLock);
        mState->stopping.store(true);
    }
    mState->wake.Set();
}

bool RetriggerableThreader::WaitUntilStopped(uint32_t timeoutMilliseconds)
{
    if (mThread.IsCurrentThread())
        return false;
    if (mThread.Join(timeoutMilliseconds))
        return true;
    const WString name = ToString();
    WriteThreadingDiagnostic("RetriggerableThreader \"",
                             std::u16string_view(name.GetData(), name.GetLength()),
                             "\": the thread did not end within " + std::to_string(timeoutMilliseconds) +
                                 " ms and is left to end on its own");
    return false;
}

} // namespace Orb
