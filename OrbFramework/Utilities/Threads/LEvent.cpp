/*
 * Create is the only public way to make an event, handing it out on a new reference-counted
 * pointer. Each const operation forwards to the mutable platform event, which the constructor
 * fixes to automatic reset.
 */
#include "OrbFramework/Utilities/Threads/LEvent.h"

namespace Orb
{

ConstRCPtr<LEvent> LEvent::Create()
{
    return ConstRCPtr<LEvent>(new LEvent());
}

LEvent::LEvent() : mEvent(Platform::EventReset::Automatic) {}

LEvent::~LEvent() = default;

bool LEvent::Set() const
{
    mEvent.Set();
    return true;
}

bool LEvent::Reset() const
{
    mEvent.Reset();
    return true;
}

uint32_t LEvent::Wait(uint32_t timeoutMilliseconds) const
{
    return mEvent.Wait(timeoutMilliseconds);
}

bool LEvent::IsSet() const
{
    return mEvent.Wait(0) != WaitTimedOut;
}

} // namespace Orb
