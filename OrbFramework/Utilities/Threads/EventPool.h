// A fixed set of auto-reset events with a wait for whichever is signalled first. The thread pool gives
// each of its worker threads one of them as its completion event.
#pragma once

#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Kernel/Event.h"

#include <cstdint>
#include <vector>

namespace Orb
{

class EventPool
{
public:
    // count new events, none signalled.
    explicit EventPool(uint32_t count);
    virtual ~EventPool();

    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    // Index of a signalled event (the lowest one signalled), whose signal the wait consumes; -1 on
    // time-out or when the wait cannot be made (no events, more than Platform::MaximumWaitObjects).
    int32_t WaitAny(uint32_t timeoutMilliseconds) const;

    // The event at the index; empty for an index out of range.
    ConstRCPtr<LEvent> GetEvent(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(mEvents.size()); }

private:
    std::vector<ConstRCPtr<LEvent>> mEvents;
    // Their handles in the same order, as the wait on several takes them.
    std::vector<Platform::Event*> mHandles;
};

} // namespace Orb
