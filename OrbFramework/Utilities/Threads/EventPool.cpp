/*
 * Creates count auto-reset events and keeps their handles in a parallel vector, so the position
 * the platform's wait on several returns also indexes mEvents for GetEvent.
 */
#include "OrbFramework/Utilities/Threads/EventPool.h"

namespace Orb
{

EventPool::EventPool(uint32_t count)
{
    mEvents.reserve(count);
    mHandles.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        mEvents.push_back(LEvent::Create());
        mHandles.push_back(mEvents.back()->GetHandle());
    }
}

EventPool::~EventPool() = default;

int32_t EventPool::WaitAny(uint32_t timeoutMilliseconds) const
{
    const uint32_t result = Platform::Event::WaitAny(mHandles, timeoutMilliseconds);
    // Time-out, failure and any result not below the handle count all become -1, so callers never
    // get an index past the pool.
    if (result == Platform::WaitTimedOut || result == Platform::WaitFailed || result >= mHandles.size())
        return -1;
    // Subtracting WaitSignalled turns the platform's result into the position of the signalled
    // handle.
    return static_cast<int32_t>(result - Platform::WaitSignalled);
}

ConstRCPtr<LEvent> EventPool::GetEvent(uint32_t index) const
{
    return index < mEvents.size() ? mEvents[index] : ConstRCPtr<LEvent>();
}

} // namespace Orb
