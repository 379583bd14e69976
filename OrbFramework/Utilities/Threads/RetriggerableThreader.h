// One persistent thread that runs whatever worker it is handed, one run at a time, and reports the end
// of each run through an optional completion event. A trigger while a run is pending or under way is
// refused, never queued. The engine's polling loop and the thread pool's threads are built on it.
//
// What the thread reads (wake event, flags, worker, parameters, completion event) lives in a block the
// thread shares with this object: when a thread does not end within the stop time-out, the object can
// go and the late thread still finds everything it uses.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"
#include "OrbFramework/Utilities/Threads/Thread.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Orb
{

class RetriggerableThreader : public IStringable
{
public:
    RetriggerableThreader();
    explicit RetriggerableThreader(const WString& name);
    // Stops the thread: a run under way finishes first; waits at most the stop time-out.
    virtual ~RetriggerableThreader();

    RetriggerableThreader(const RetriggerableThreader&) = delete;
    RetriggerableThreader& operator=(const RetriggerableThreader&) = delete;

    // Starts a run of the worker with the parameters at the given thread priority. The completion
    // event (not null) is reset here and set after the run, once the threader is idle again, so its
    // waiter may trigger at once. 0 when the run was started, E_FAIL when busy or stopping.
    int32_t Trigger(const ConstRCPtr<LThreadWorker>& worker, const ConstRCPtr<LRefCountedObject>& parameters,
                    const ConstRCPtr<LEvent>& completion, int32_t priority);
    int32_t TriggerWithoutEvent(const ConstRCPtr<LThreadWorker>& worker,
                                const ConstRCPtr<LRefCountedObject>& parameters, int32_t priority);

    // True while a run is pending or under way (a thread that has ended no longer counts).
    bool IsBusy() const;

    // The name; the thread pool names its threads after the task they run.
    WString ToString() const override;
    void SetName(const WString& name);

    // Stopping in two halves, so that an owner of several threaders can tell them all before waiting
    // for each. RequestStop refuses every later trigger and wakes the thread.
    void RequestStop();
    // True when the thread has ended within the time-out; a time-out is reported on the debug output.
    // Called on the threader's own thread (a worker dropping the threader's owner) it does not wait:
    // the thread ends by itself after the run.
    bool WaitUntilStopped(uint32_t timeoutMilliseconds);

    // How long destruction waits for the thread: ThreadStopTimeoutMilliseconds unless changed.
    void SetStopTimeout(uint32_t timeoutMilliseconds) { mStopTimeout = timeoutMilliseconds; }

private:
    struct SharedState;
    static uint32_t RunLoop(SharedState& state);
    int32_t StartRun(const ConstRCPtr<LThreadWorker>& worker, const ConstRCPtr<LRefCountedObject>& parameters,
                     const ConstRCPtr<LEvent>* completion, int32_t priority);

    std::shared_ptr<SharedState> mState;
    mutable std::mutex mNameLock;
    WString mName;
    uint32_t mStopTimeout = ThreadStopTimeoutMilliseconds;
    Thread mThread;
};

} // namespace Orb
