// The reference-counted auto-reset event that objects hand to each other: a worker's gate, a run's
// completion event, the events of an EventPool. Its operations are those of Orb::Event; they are
// constant because holders reach it through ConstRCPtr, and signalling does not change what it is.
#pragma once

#include "OrbFramework/Utilities/Threads/ThreadConstants.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Kernel/Event.h"

#include <cstdint>

namespace Orb
{

class LEvent : public virtual LRefCountedObject
{
public:
    // A new event, not signalled, held by the returned pointer alone.
    static ConstRCPtr<LEvent> Create();

    ~LEvent() override;

    bool Set() const;
    bool Reset() const;
    // WaitSignalled (0), WaitTimedOut (258) or WaitFailed; a released wait clears the event.
    uint32_t Wait(uint32_t timeoutMilliseconds) const;
    // A wait of 0 ms: true unless it times out (it consumes the signal, the event being auto-reset).
    bool IsSet() const;
    Platform::Event* GetHandle() const { return &mEvent; }

protected:
    LEvent();

private:
    mutable Platform::Event mEvent;
};

} // namespace Orb
